/*
 * Lets the user search students by code or by the beginning of the name and keeps the chosen row
 * for the caller. The constructor lays out the criteria and the grid, and MontaConsulta turns them
 * into one SELECT with bound values, also reading TipoPesquisa, CodCurso and NumNivel, which are
 * public so that the opener can set them. CopiaLinha then stores the row in ObjTelaAlu by
 * position, so the column order of both SELECTs is part of what callers rely on.
 */
#include "core/kit/TFrmConAlu.h"

#include "core/data/Datas.h"
#include "platform/db/DataSet.h"
#include "platform/ui/Maiusculas.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace {
const QString kCodigoInvalido = QStringLiteral("Código do aluno inválido.");

// The students whose name begins with :NomAlu regardless of case, as bounds the name index (IxTbAlunos_NomAluOrdem)
// reads in dictionary order: the name from the typed text in small letters up to it followed by U+FFFF, the
// collation's last character, and its capitals from those of the text up to them followed by the last code point.
// The same rows as upper(Nom_Alu) LIKE upper(:NomAlu) || '%', without a sort, save a name that begins with a
// letter whose capital is a Latin one of another place in the dictionary (a Turkish dotless i).
const QString kNomeComeca = QStringLiteral(
    "A.Nom_Alu >= lower(CAST(:NomAlu AS text) COLLATE dbo.PtBr) "
    "AND A.Nom_Alu < lower(CAST(:NomAlu AS text) COLLATE dbo.PtBr) || chr(65535) "
    "AND upper(A.Nom_Alu) ~>=~ upper(:NomAlu) AND upper(A.Nom_Alu) ~<~ (upper(:NomAlu) || chr(1114111))");
}

// For the typed text ANA, the names pass from ana up to ana followed by U+FFFF, so Ana Paula is
// found while Bruno falls beyond the upper bound. A query that embeds the fragment must give
// TbAlunos the alias A and bind NomAlu.
const QString& TFrmConAlu::NomeComeca() { return kNomeComeca; }

TFrmConAlu::TFrmConAlu(QWidget* parent) : TFrmPesquisa(QStringLiteral("PESQUISAR ALUNO"), parent)
{
    auto* criterios = new QGridLayout(GbxFiltro);
    EdtCodAlu = new QLineEdit(GbxFiltro);
    EdtCodAlu->setObjectName(QStringLiteral("EdtCodAlu"));
    // Nine digits reach at most 999999999, which fits an int, so the conversion in MontaConsulta
    // cannot overflow.
    EdtCodAlu->setMaxLength(9);
    EdtNomAlu = new QLineEdit(GbxFiltro);
    EdtNomAlu->setObjectName(QStringLiteral("EdtNomAlu"));
    EdtNomAlu->setMaxLength(35);
    EdtNomAlu->setValidator(new ui::Maiusculas(EdtNomAlu));
    criterios->addWidget(new QLabel(QStringLiteral("Código"), GbxFiltro), 0, 0);
    criterios->addWidget(EdtCodAlu, 1, 0);
    criterios->addWidget(new QLabel(QStringLiteral("Nome"), GbxFiltro), 0, 1);
    criterios->addWidget(EdtNomAlu, 1, 1);
    auto* ordem = new QGroupBox(QStringLiteral("Ordenação"), GbxFiltro);
    ordem->setObjectName(QStringLiteral("GbxOrdenacao"));
    auto* botoes = new QHBoxLayout(ordem);
    RbtCodigo = new QRadioButton(QStringLiteral("Código"), ordem);
    RbtCodigo->setObjectName(QStringLiteral("RbtCodigo"));
    RbtNome = new QRadioButton(QStringLiteral("Nome"), ordem);
    RbtNome->setObjectName(QStringLiteral("RbtNome"));
    RbtNome->setChecked(true);
    botoes->addWidget(RbtCodigo);
    botoes->addWidget(RbtNome);
    criterios->addWidget(ordem, 0, 2, 2, 1);
    criterios->setColumnStretch(1, 1);

    // These field names must be among the columns that both SELECTs of MontaConsulta return.
    defineGrade(QStringLiteral("DbgConAlu"), {{QStringLiteral("Cod_Alu"), QStringLiteral("Código")},
                                              {QStringLiteral("Nom_Alu"), QStringLiteral("Nome")},
                                              {QStringLiteral("Nom_Pai"), QStringLiteral("Pai")},
                                              {QStringLiteral("Nom_Mae"), QStringLiteral("Mãe")},
                                              {QStringLiteral("Dat_Nas"), QStringLiteral("Nascimento")}});
    consulta->setObjectName(QStringLiteral("QryConsAluno"));
    resize(640, 420);

    // A blank code is accepted when the edit is left, because it means no filter by code.
    connect(EdtCodAlu, &QLineEdit::editingFinished, this, [this] {
        if (!EdtCodAlu->text().trimmed().isEmpty())
            ValidaInteiro(EdtCodAlu, kCodigoInvalido);
    });
    // Uses clicked, not toggled: toggled would fire for both buttons when the choice moves from
    // one to the other, and so search twice.
    for (QRadioButton* b : {RbtCodigo, RbtNome})
        connect(b, &QRadioButton::clicked, this, &TFrmPesquisa::Procura);
}

// The order buttons are not reset, so a window shown again keeps the order chosen last.
void TFrmConAlu::Mostra()
{
    EdtCodAlu->clear();
    EdtNomAlu->clear();
    EdtNomAlu->setFocus();
}

// Back to the search over all students; an opener that wants the enrolled ones must set 0 again.
// CodCurso and NumNivel keep their values, but are read only with type 0.
void TFrmConAlu::Fecha() { TipoPesquisa = 1; }

// Returns nullopt, after the message, when the code is not an integer; otherwise the whole
// statement with its bindings.
std::optional<TFrmPesquisa::Consulta> TFrmConAlu::MontaConsulta()
{
    bool codigoValido = true;
    const QString textoCodigo = EdtCodAlu->text().trimmed();
    const int codigo = textoCodigo.toInt(&codigoValido);
    // toInt also reports failure for an empty text, hence the separate test for it.
    if (!textoCodigo.isEmpty() && !codigoValido) {
        ValidaInteiro(EdtCodAlu, kCodigoInvalido);
        return std::nullopt;
    }
    Consulta c;
    QStringList condicoes;
    // DISTINCT is needed because the join gives one row per enrolment: a student with three
    // matching enrolments would be listed three times.
    if (TipoPesquisa == 0) {
        c.sql = QStringLiteral("SELECT DISTINCT A.Cod_Alu, A.Nom_Alu, A.Nom_Pai, A.Nom_Mae, A.Dat_Nas FROM TbAlunos A "
                               "INNER JOIN TbMatricula M ON M.Cod_Alu = A.Cod_Alu "
                               "INNER JOIN TbCursos C ON C.Cod_Cur = M.Cod_Cur");
        condicoes << QStringLiteral("C.Tip_Cur = 'F'");
        // A zero CodCurso means any course, and NumNivel is then ignored. Otherwise both
        // conditions apply to the same enrolment row, so course and level must match together.
        if (CodCurso != 0) {
            condicoes << QStringLiteral("M.Cod_Cur = :CodCurso AND M.Num_Niv = :NumNivel");
            c.bind(QStringLiteral("CodCurso"), CodCurso);
            c.bind(QStringLiteral("NumNivel"), NumNivel);
        }
    } else {
        c.sql = QStringLiteral("SELECT A.Cod_Alu, A.Nom_Alu, A.Nom_Pai, A.Nom_Mae, A.Dat_Nas FROM TbAlunos A");
    }
    // The code wins over the name, and the name edit is emptied so that the screen shows only the
    // criterion in use.
    if (!textoCodigo.isEmpty()) {
        EdtNomAlu->clear();
        condicoes << QStringLiteral("A.Cod_Alu = :CodAlu");
        c.bind(QStringLiteral("CodAlu"), codigo);
    } else if (!EdtNomAlu->text().isEmpty()) {
        condicoes << NomeComeca();
        c.bind(QStringLiteral("NomAlu"), EdtNomAlu->text());
    }
    // With type 1 and both edits empty there is no condition, so WHERE is left out and every
    // student is listed.
    if (!condicoes.isEmpty())
        c.sql += QStringLiteral(" WHERE ") + condicoes.join(QStringLiteral(" AND "));
    // Both order columns are in the select list, as SELECT DISTINCT requires.
    c.sql += RbtCodigo->isChecked() ? QStringLiteral(" ORDER BY A.Cod_Alu") : QStringLiteral(" ORDER BY A.Nom_Alu");
    return c;
}

// Clears first, since appending to an earlier choice would shift nothing but leave the old row at
// the indexes callers read.
void TFrmConAlu::CopiaLinha()
{
    ObjTelaAlu.Valores.clear();
    for (int i = 0; i < consulta->fieldCount(); ++i)
        ObjTelaAlu.Valores << consulta->text(i);
}
