#pragma once

#include "core/kit/GradeEditavel.h"

#include <QLineEdit>
#include <QVariantList>

// The cell editor of a key chosen from a pick list: the button (action "ActEscolhe") opens the generic pick
// list over the candidates, whose last column is the acronym shown and whose other columns are the key; an
// acronym typed instead is looked up among the candidates when the key is asked for.
class CelulaEscolha : public QLineEdit {
    Q_OBJECT

public:
    CelulaEscolha(const QString& nome, const QString& titulo, const QString& candidatos, QWidget* parent = nullptr);
    // The key of the chosen (or typed) candidate; empty when none matches.
    QVariantList Chave();

private:
    void Escolhe();

    QString titulo_;
    QString candidatos_;
    QVariantList chave_;
    QString escolhida_;
};
