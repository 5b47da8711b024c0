/*
 * Lets a grid cell stand for a key of several columns while showing only an acronym. Picking from
 * the list stores the key beside the text, and Chave returns that stored key as long as the text
 * still matches it. Once the text differs, the candidates are queried again and the first row with
 * that acronym supplies the key.
 */
#include "registers/shared/GradeEditavel.h"

#include "core/session/App.h"
#include "platform/db/DataSet.h"
#include "platform/db/Query.h"
#include "platform/ui/Maiusculas.h"
#include "registers/branch/TFrmConsGen.h"

#include <QAction>
#include <QStyle>

CelulaEscolha::CelulaEscolha(const QString& nome, const QString& titulo, const QString& candidatos, QWidget* parent)
    : QLineEdit(parent), titulo_(titulo), candidatos_(candidatos)
{
    setObjectName(nome);
    setValidator(new ui::Maiusculas(this));
    QAction* escolhe = addAction(style()->standardIcon(QStyle::SP_FileDialogContentsView), QLineEdit::TrailingPosition);
    escolhe->setObjectName(QStringLiteral("ActEscolhe"));
    connect(escolhe, &QAction::triggered, this, [this] { Escolhe(); });
}

void CelulaEscolha::Escolhe()
{
    db::QueryDataSet candidatos(App::instance().DtbRADEZE(), candidatos_);
    TReg reg;
    TFrmConsGen lista(this);
    lista.Consulta(candidatos, 0, reg, titulo_);
    if (reg.Nada != 0)
        return;
    // The last value is the acronym and those before it the key: {12, 3, "ABC"} gives {12, 3}.
    chave_ = reg.Valores.mid(0, reg.Valores.size() - 1);
    escolhida_ = reg.Valores.constLast().toString();
    setText(escolhida_);
}

QVariantList CelulaEscolha::Chave()
{
    const QString digitada = text().trimmed();
    if (digitada.isEmpty())
        return {};
    if (digitada == escolhida_)
        return chave_;
    db::Query q(App::instance().DtbRADEZE(), candidatos_);
    q.exec();
    while (q.next()) {
        const QSqlRecord r = q.record();
        // The column is trimmed like the typed text, so padding does not prevent a match.
        if (r.value(r.count() - 1).toString().trimmed() == digitada) {
            QVariantList chave;
            for (int i = 0; i < r.count() - 1; ++i)
                chave << r.value(i);
            return chave;
        }
    }
    return {};
}
