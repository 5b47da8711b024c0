#pragma once

#include <QRegularExpressionValidator>

namespace ui {

// Letters in upper case as they are typed, like an edit whose character case is upper; other characters only
// where the pattern allows them (by default, anything).
class Maiusculas : public QRegularExpressionValidator {
public:
    explicit Maiusculas(QObject* parent, const QString& padrao = QStringLiteral(".*"))
        : QRegularExpressionValidator(QRegularExpression(padrao), parent)
    {
    }
    State validate(QString& input, int& pos) const override
    {
        input = input.toUpper();
        return QRegularExpressionValidator::validate(input, pos);
    }
};

}  // namespace ui
