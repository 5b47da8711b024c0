/*
 * Lets the user look up the person a session is for, in one of three search dialogs built on
 * TFrmPesquisa. Each constructor lays out the filter fields and the grid columns, MontaConsulta
 * turns the fields into a SELECT, and CopiaLinha copies the current row into Escolhido, which
 * Escolhe hands to the caller. Typed values are bound as parameters; only fixed text is joined
 * into the SQL.
 */
#include "labagenda/Consultas.h"

#include "core/kit/Utilit.h"
#include "platform/db/DataSet.h"
#include "platform/ui/Maiusculas.h"
#include "platform/ui/Prompts.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

namespace quenor::consulta {

namespace {

// Puts the label in row 0 and the field in row 1 of the same grid column. Both belong to dono,
// which deletes them; the layout only positions them.
QLineEdit* criterio(QGridLayout* grade, QWidget* dono, const char* nome, const QString& rotulo, int tamanho,
                    int coluna)
{
    auto* e = new QLineEdit(dono);
    e->setObjectName(QLatin1String(nome));
    e->setMaxLength(tamanho);
    grade->addWidget(new QLabel(rotulo, dono), 0, coluna);
    grade->addWidget(e, 1, coluna);
    return e;
}

// Joins the conditions with AND, or gives nothing for an empty list so that the SELECT stays valid
// without a filter. The leading space matters because the result is appended straight after the
// table name.
QString onde(const QStringList& condicoes)
{
    return condicoes.isEmpty() ? QString() : " WHERE " + condicoes.join(" AND ");
}

// Works for a dialog type that has both Selecionou and Escolhido. The dialog lives on the stack,
// so the choice is returned by value before it is destroyed.
template <typename Tela>
std::optional<Pessoa> escolhe(QWidget* parent)
{
    Tela tela(parent);
    // Accepting the dialog is not enough: Selecionou must be set too, otherwise Escolhido could be
    // handed back without a row having been chosen.
    if (ui::runModal(tela) != QDialog::Accepted || !tela.Selecionou)
        return std::nullopt;
    return tela.Escolhido;
}

}  // namespace

TFrmConAlu::TFrmConAlu(QWidget* parent) : TFrmPesquisa("PESQUISAR ALUNO", parent)
{
    auto* g = new QGridLayout(GbxFiltro);
    EdtCodAlu = criterio(g, GbxFiltro, "EdtCodAlu", "Código", 5, 0);
    EdtNomAlu = criterio(g, GbxFiltro, "EdtNomAlu", "Nome do Aluno", 35, 1);
    EdtNomAlu->setValidator(new ui::Maiusculas(EdtNomAlu));
    auto* ordem = new QGroupBox("Ordenação", GbxFiltro);
    auto* linhas = new QVBoxLayout(ordem);
    RbCodigo = new QRadioButton("Código", ordem);
    RbCodigo->setObjectName("RbCodigo");
    RbNome = new QRadioButton("Nome", ordem);
    RbNome->setObjectName("RbNome");
    RbNome->setChecked(true);
    linhas->addWidget(RbCodigo);
    linhas->addWidget(RbNome);
    g->addWidget(ordem, 0, 2, 2, 1);
    g->setColumnStretch(1, 1);
    // Choosing an order searches again at once. clicked comes from the user and not from
    // setChecked, so the default set above starts no search.
    for (QRadioButton* rb : {RbCodigo, RbNome})
        connect(rb, &QRadioButton::clicked, this, &TFrmPesquisa::Procura);
    defineGrade("DbgConAlu", {{"Cod_Alu", "Código"}, {"Nom_Alu", "Nome"}, {"Nom_Pai", "Pai"}, {"Nom_Mae", "Mãe"},
                              {"Dat_Nas", "Nascimento"}});
    consulta->setObjectName("QryConsAluno");
    resize(680, 420);
}

void TFrmConAlu::Mostra()
{
    EdtCodAlu->clear();
    EdtNomAlu->clear();
    EdtNomAlu->setFocus();
}

// Builds the search from whichever field is filled. A code of "123" gives WHERE Cod_Alu =
// :Cod_Alu; with both fields blank there is no WHERE and all students are listed. A code that is
// not a number returns nothing, after a message and with the focus back on the field.
std::optional<TFrmPesquisa::Consulta> TFrmConAlu::MontaConsulta()
{
    Consulta c;
    QStringList condicoes;
    const QString codigo = EdtCodAlu->text().trimmed();
    if (!codigo.isEmpty()) {
        bool ok = false;
        // The field takes at most five characters, so the conversion can fail on a non-digit but
        // not by overflow.
        const int valor = codigo.toInt(&ok);
        if (!ok) {
            ui::Prompts::error("Código do aluno inválido !");
            EdtCodAlu->setFocus();
            return std::nullopt;
        }
        // Must come before the name is tested below, otherwise a leftover name would be added to
        // the code with AND and could hide the student.
        EdtNomAlu->clear();
        condicoes << "Cod_Alu = :Cod_Alu";
        c.bind("Cod_Alu", valor);
    }
    if (!EdtNomAlu->text().isEmpty()) {
        condicoes << comecaCom("Nom_Alu", "Nom_Alu");
        c.bind("Nom_Alu", padraoPrefixo(EdtNomAlu->text()));
    }
    // Cod_Alu settles the order of students with the same name, so repeated searches list them
    // alike.
    c.sql = "SELECT Cod_Alu, Nom_Alu, Nom_Pai, Nom_Mae, Dat_Nas FROM TbAlunos" + onde(condicoes)
          + (RbCodigo->isChecked() ? " ORDER BY Cod_Alu" : " ORDER BY Nom_Alu, Cod_Alu");
    return c;
}

void TFrmConAlu::CopiaLinha()
{
    Escolhido = Pessoa{consulta->value("Cod_Alu").toInt(), consulta->value("Nom_Alu").toString().trimmed()};
}

TFrmConPro::TFrmConPro(QWidget* parent) : TFrmPesquisa("PESQUISAR PROFESSOR", parent)
{
    auto* g = new QGridLayout(GbxFiltro);
    EdtNomHor = criterio(g, GbxFiltro, "EdtNomHor", "Nome no Horário", 35, 0);
    // The short name accepts only unaccented letters, digits, spaces and underscores, unlike the
    // full name, which uses the validator's default pattern.
    EdtNomHor->setValidator(new ui::Maiusculas(EdtNomHor, QStringLiteral("[A-Za-z0-9 _]*")));
    EdtNomCop = criterio(g, GbxFiltro, "EdtNomCop", "Nome Completo", 35, 1);
    EdtNomCop->setValidator(new ui::Maiusculas(EdtNomCop));
    EdtREMPELX = criterio(g, GbxFiltro, "EdtREMPELX", "REM PELX", 9, 2);
    EdtREMQUIB = criterio(g, GbxFiltro, "EdtREMQUIB", "REM QUIB", 9, 3);
    g->setColumnStretch(1, 1);
    connect(EdtNomHor, &QLineEdit::editingFinished, this, [this] { EdtNomHor->setText(TrocaEspacos(EdtNomHor->text())); });
    defineGrade("DbgConPro", {{"Num_REM", "REM PELX"}, {"Num_REMQUIB", "REM QUIB"}, {"Nom_Hor", "Nome no Horário"},
                              {"Nom_Cop", "Nome Completo"}});
    consulta->setObjectName("QryConPro");
    resize(680, 420);
}

void TFrmConPro::Mostra()
{
    EdtREMPELX->clear();
    EdtREMQUIB->clear();
    EdtNomHor->clear();
}

std::optional<TFrmPesquisa::Consulta> TFrmConPro::MontaConsulta()
{
    Consulta c;
    // This condition is there from the start, so even a search with blank fields is limited to
    // these two states.
    QStringList condicoes{"Flg_Sta IN ('A', 'P')"};
    const QString rem = EdtREMPELX->text().trimmed();
    const QString remQuib = EdtREMQUIB->text().trimmed();
    // Either number empties both names before they are tested below, so a number is not combined
    // with a name. Two numbers given together must both match the same teacher.
    if (!rem.isEmpty() || !remQuib.isEmpty()) {
        EdtNomHor->clear();
        EdtNomCop->clear();
    }
    if (!rem.isEmpty()) {
        condicoes << "Num_REM = :Num_REM";
        c.bind("Num_REM", rem);
    }
    if (!remQuib.isEmpty()) {
        condicoes << "Num_REMQUIB = :Num_REMQUIB";
        c.bind("Num_REMQUIB", remQuib);
    }
    if (!EdtNomHor->text().isEmpty()) {
        condicoes << comecaCom("Nom_Hor", "Nom_Hor");
        // TrocaEspacos is applied here as well, so the pattern does not depend on editingFinished
        // having already rewritten the field.
        c.bind("Nom_Hor", padraoPrefixo(TrocaEspacos(EdtNomHor->text())));
    }
    if (!EdtNomCop->text().isEmpty()) {
        condicoes << comecaCom("Nom_Cop", "Nom_Cop");
        c.bind("Nom_Cop", padraoPrefixo(EdtNomCop->text()));
    }
    // Cod_Pro is not shown in the grid but has to be selected, because CopiaLinha takes the code
    // from it.
    c.sql = "SELECT Num_REM, Num_REMQUIB, Nom_Hor, Nom_Cop, Cod_Pro FROM TbProfessor" + onde(condicoes)
          + " ORDER BY Nom_Hor, Cod_Pro";
    return c;
}

void TFrmConPro::CopiaLinha()
{
    Escolhido = Pessoa{consulta->value("Cod_Pro").toInt(), consulta->value("Nom_Cop").toString().trimmed()};
}

TFrmConAluOutEF::TFrmConAluOutEF(QWidget* parent) : TFrmPesquisa("PESQUISAR ALUNO DE OUTRA EF", parent)
{
    auto* g = new QGridLayout(GbxFiltro);
    EdtNomAlu = criterio(g, GbxFiltro, "EdtNomAlu", "Nome do Aluno", 50, 0);
    EdtNomAlu->setValidator(new ui::Maiusculas(EdtNomAlu));
    defineGrade("DbgConAluOutEF", {{"Nom_Alu", "Nome do aluno"}});
    consulta->setObjectName("QryConAluOutEF");
    resize(520, 420);
}

void TFrmConAluOutEF::Mostra()
{
    EdtNomAlu->clear();
    EdtNomAlu->setFocus();
}

std::optional<TFrmPesquisa::Consulta> TFrmConAluOutEF::MontaConsulta()
{
    Consulta c;
    // DISTINCT keeps one NULL, so without this condition sessions that carry no name would add a
    // blank line to the list.
    QStringList condicoes{"Nom_Alu IS NOT NULL"};
    if (!EdtNomAlu->text().isEmpty()) {
        condicoes << comecaCom("Nom_Alu", "Nom_Alu");
        c.bind("Nom_Alu", padraoPrefixo(EdtNomAlu->text()));
    }
    c.sql = "SELECT DISTINCT Nom_Alu FROM TbSesAgn" + onde(condicoes) + " ORDER BY Nom_Alu";
    return c;
}

// This kind of person has no code, hence 0; GravaSessao sends the name and leaves both codes NULL
// for it.
void TFrmConAluOutEF::CopiaLinha() { Escolhido = Pessoa{0, consulta->value("Nom_Alu").toString()}; }

// The numbers match the button ids that CriaGrupoUsuario assigns. Any value other than 0 or 1
// opens the search for students of another unit.
std::optional<Pessoa> Escolhe(int tipo, QWidget* parent)
{
    switch (tipo) {
    case 0:
        return escolhe<TFrmConAlu>(parent);
    case 1:
        return escolhe<TFrmConPro>(parent);
    default:
        return escolhe<TFrmConAluOutEF>(parent);
    }
}

}  // namespace quenor::consulta
