#include "platform/db/Senha.h"

namespace {

// n counts the characters without surrounding blanks, but positions are taken from the text as given:
// existing server logins depend on this exact behaviour for passwords typed with a leading blank.
QString shift(const QString& text, int direction)
{
    const int n = text.trimmed().size();
    QString result(n, QChar());
    for (int k = 1; k <= n; ++k) {
        const int code = text.at(k - 1).unicode() & 0xFF;
        result[k - 1] = QChar(((code + direction * (k - n)) % 256 + 256) % 256);
    }
    return result;
}

}  // namespace

QString CodificaSenha(const QString& text) { return shift(text, +1); }

QString DecodificaSenha(const QString& text) { return shift(text, -1); }
