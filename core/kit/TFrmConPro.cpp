/*
 * Searches teachers by registration number or by the beginning of either name, and hands the
 * chosen one to the caller. TipoPesquisa selects the base statement in MontaConsulta, and the
 * filled criteria add bound conditions to it. The session's franchise flag decides whether one or
 * two registration numbers are shown and searched. EscolheProfessor wraps the whole exchange in
 * one modal call, reading by position what CopiaLinha stored.
 */
#include "core/kit/TFrmConPro.h"

#include "core/kit/Utilit.h"
#include "core/session/App.h"
#include "core/session/SessionState.h"
#include "platform/db/DataSet.h"
#include "platform/ui/Maiusculas.h"
#include "platform/ui/Prompts.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QTableView>

namespace {

// The edit belongs to dono, which deletes it; the caller still has to place it in a layout.
QLineEdit* criterio(QWidget* dono, const char* nome, int tamanho)
{
    auto* e = new QLineEdit(dono);
    e->setObjectName(QLatin1String(nome));
    e->setMaxLength(tamanho);
    return e;
}

// The grid: a franchise branch shows one registration number, titled "REM".
QList<db::DataSetModel::Column> colunas(bool umRem)
{
    QList<db::DataSetModel::Column> c{{QStringLiteral("Num_REM"), umRem ? QStringLiteral("REM") : QStringLiteral("REM PELX")}};
    // Only the grid drops the column: the query selects P.* either way, so the positions of the
    // copied values do not depend on the flag.
    if (!umRem)
        c.append({QStringLiteral("Num_REMQUIB"), QStringLiteral("REM QUIB")});
    c.append({QStringLiteral("Nom_Hor"), QStringLiteral("Nome no Horário")});
    c.append({QStringLiteral("Nom_Cop"), QStringLiteral("Nome Completo")});
    return c;
}

}  // namespace

TFrmConPro::TFrmConPro(QWidget* parent) : TFrmPesquisa(QStringLiteral("PESQUISAR PROFESSOR"), parent)
{
    auto* criterios = new QGridLayout(GbxFiltro);
    EdtREMPELX = criterio(GbxFiltro, "EdtREMPELX", 9);
    EdtREMQUIB = criterio(GbxFiltro, "EdtREMQUIB", 9);
    EdtNomHor = criterio(GbxFiltro, "EdtNomHor", 35);
    // Schedule names are logins: letters, digits and underscores (typed blanks become underscores).
    EdtNomHor->setValidator(new ui::Maiusculas(EdtNomHor, QStringLiteral("[A-Za-z0-9 _]*")));
    EdtNomCop = criterio(GbxFiltro, "EdtNomCop", 35);
    EdtNomCop->setValidator(new ui::Maiusculas(EdtNomCop));
    LblREMPELX = new QLabel(QStringLiteral("REM PELX"), GbxFiltro);
    LblREMPELX->setObjectName(QStringLiteral("LblREMPELX"));
    LblREMQUIB = new QLabel(QStringLiteral("REM QUIB"), GbxFiltro);
    LblREMQUIB->setObjectName(QStringLiteral("LblREMQUIB"));
    criterios->addWidget(LblREMPELX, 0, 0);
    criterios->addWidget(EdtREMPELX, 1, 0);
    criterios->addWidget(LblREMQUIB, 0, 1);
    criterios->addWidget(EdtREMQUIB, 1, 1);
    criterios->addWidget(new QLabel(QStringLiteral("Nome no Horário"), GbxFiltro), 0, 2);
    criterios->addWidget(EdtNomHor, 1, 2);
    criterios->addWidget(new QLabel(QStringLiteral("Nome Completo"), GbxFiltro), 0, 3);
    criterios->addWidget(EdtNomCop, 1, 3);
    criterios->setColumnStretch(3, 1);

    // Starts with the two-number layout; Mostra defines the grid again according to the session.
    defineGrade(QStringLiteral("DbgConPro"), colunas(false));
    consulta->setObjectName(QStringLiteral("QryConPro"));
    resize(640, 420);

    // Shows the user the name as it will be searched. MontaConsulta repeats the replacement, so a
    // search does not depend on the edit having been left first.
    connect(EdtNomHor, &QLineEdit::editingFinished, this, [this] { EdtNomHor->setText(TrocaEspacos(EdtNomHor->text())); });
}

// Read from the session at each call, not cached. Trimming lets a flag padded with blanks still
// compare equal to F.
bool TFrmConPro::franquia() const { return App::instance().session().Flg_GruFran.trimmed() == QLatin1String("F"); }

// Labels, the second number and the grid are set on both outcomes of the flag, so a window shown
// again under another session state is laid out correctly.
void TFrmConPro::Mostra()
{
    EdtREMPELX->clear();
    EdtREMQUIB->clear();
    EdtNomHor->clear();
    // A franchise branch has one registration number.
    const bool umRem = franquia();
    LblREMPELX->setText(umRem ? QStringLiteral("          REM") : QStringLiteral("REM PELX"));
    LblREMQUIB->setVisible(!umRem);
    EdtREMQUIB->setVisible(!umRem);
    defineGrade(QStringLiteral("DbgConPro"), colunas(umRem));
}

// Type 3 has no case of its own in MontaConsulta and takes the default: no condition beyond the
// status one.
void TFrmConPro::Fecha() { TipoPesquisa = 3; }

// Returns nullopt unless the dialog was accepted and a row was chosen. The search window is local,
// so the result is built from copies before it is destroyed.
std::optional<ProfessorEscolhido> TFrmConPro::EscolheProfessor(QWidget* parent)
{
    TFrmConPro pesquisa(parent);
    if (ui::runModal(pesquisa) != QDialog::Accepted || !pesquisa.Selecionou)
        return std::nullopt;
    const QVariantList& valores = pesquisa.ObjTelaPro.Valores;
    // Positions 1 and 3 count the columns of TbProfessor, since P.* comes first in every
    // statement; reordering that table's columns changes what is returned here. A missing position
    // gives 0 or an empty text instead of failing.
    return ProfessorEscolhido{valores.value(1).toInt(), valores.value(3).toString().trimmed()};
}

// Gives a statement for whatever is typed: the registration numbers are bound as text, so there is
// no conversion that could reject them.
std::optional<TFrmPesquisa::Consulta> TFrmConPro::MontaConsulta()
{
    Consulta c;
    QStringList condicoes;
    switch (TipoPesquisa) {
    // The inner join leaves out teachers without an active user, and lists a teacher once for each
    // active user. The user's columns come after P.*, so the earlier positions stay the same.
    case 0:
    case 4:
        c.sql = QStringLiteral("SELECT P.*, U.Nom_Usu, U.Cod_Usu FROM TbProfessor P "
                               "INNER JOIN TbUsuarios U ON P.Cod_Pro = U.Cod_Pro");
        condicoes << QStringLiteral("btrim(U.Flg_Sit) = 'A'");
        break;
    // IN keeps one row per teacher however many classes qualify. For a class without Dat_Can,
    // COALESCE gives Dat_Ini plus 31 days, which is later than Dat_Ini, so the test passes; a
    // class cancelled on Dat_Ini itself still counts.
    case 1:
        c.sql = QStringLiteral("SELECT P.* FROM TbProfessor P");
        // A class counts while its last lesson is not before the date and it was not cancelled before it.
        condicoes << QStringLiteral("P.Cod_Pro IN (SELECT T.Cod_Pro FROM TbTurmas T WHERE T.Dat_UltAul >= :Dat_Ini "
                                    "AND COALESCE(T.Dat_Can, CAST(:Dat_Ini AS date) + 31) >= :Dat_Ini)");
        c.bind(QStringLiteral("Dat_Ini"), DataInicio);
        break;
    case 2:
        c.sql = QStringLiteral("SELECT P.* FROM TbProfessor P");
        condicoes << QStringLiteral("P.Cod_Pro <> :CodProExcluido");
        c.bind(QStringLiteral("CodProExcluido"), CodProExcluido);
        break;
    default:
        c.sql = QStringLiteral("SELECT P.* FROM TbProfessor P");
        break;
    }
    // Added for every type, so the list is never empty and WHERE can be written unconditionally
    // below.
    condicoes << QStringLiteral("P.Flg_Sta IN ('A','P','E','D','F')");
    const QString rem = EdtREMPELX->text().trimmed();
    // The second number is hidden for a franchise branch, so text left in its edit must not filter
    // unseen.
    const QString remQuib = franquia() ? QString() : EdtREMQUIB->text().trimmed();
    // A number wins over the names: emptying their edits makes the two name tests below fail. Two
    // numbers given together must both match.
    if (!rem.isEmpty() || !remQuib.isEmpty()) {
        EdtNomHor->clear();
        EdtNomCop->clear();
    }
    if (!rem.isEmpty()) {
        condicoes << QStringLiteral("P.Num_REM = :Num_REM");
        c.bind(QStringLiteral("Num_REM"), rem);
    }
    if (!remQuib.isEmpty()) {
        condicoes << QStringLiteral("P.Num_REMQUIB = :Num_REMQUIB");
        c.bind(QStringLiteral("Num_REMQUIB"), remQuib);
    }
    if (!EdtNomHor->text().isEmpty()) {
        condicoes << comecaCom(QStringLiteral("P.Nom_Hor"), QStringLiteral("Nom_Hor"));
        // A typed ANA M is searched as ANA_M, the form schedule names take.
        c.bind(QStringLiteral("Nom_Hor"), padraoPrefixo(TrocaEspacos(EdtNomHor->text())));
    }
    if (!EdtNomCop->text().isEmpty()) {
        condicoes << comecaCom(QStringLiteral("P.Nom_Cop"), QStringLiteral("Nom_Cop"));
        c.bind(QStringLiteral("Nom_Cop"), padraoPrefixo(EdtNomCop->text()));
    }
    c.sql += QStringLiteral(" WHERE ") + condicoes.join(QStringLiteral(" AND ")) + QStringLiteral(" ORDER BY P.Nom_Hor");
    return c;
}

// With types 0 and 4 the row ends with Nom_Usu and Cod_Usu, so Cod_Usu is at Quantidade - 1.
void TFrmConPro::CopiaLinha()
{
    ObjTelaPro.Valores.clear();
    for (int i = 0; i < consulta->fieldCount(); ++i)
        ObjTelaPro.Valores << consulta->text(i);
    ObjTelaPro.Quantidade = consulta->fieldCount();
}
