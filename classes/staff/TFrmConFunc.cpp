/*
 * Supplies the employee search with its two criteria, its grid columns and its query, on top of
 * the search dialog TFrmPesquisa. MontaConsulta turns the fields into a statement with bound
 * values, and CopiaLinha leaves the chosen row's REM in NumREM for the caller.
 */
#include "classes/staff/TFrmConFunc.h"

#include "platform/db/DataSet.h"
#include "platform/ui/Maiusculas.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QLineEdit>

TFrmConFunc::TFrmConFunc(QWidget* parent) : TFrmPesquisa(QStringLiteral("PESQUISAR FUNCIONÁRIO"), parent)
{
    auto* criterios = new QFormLayout(GbxFiltro);
    EdtREM = new QLineEdit(GbxFiltro);
    EdtREM->setObjectName(QStringLiteral("EdtREM"));
    EdtREM->setMaxLength(9);
    EdtNome = new QLineEdit(GbxFiltro);
    EdtNome->setObjectName(QStringLiteral("EdtNome"));
    EdtNome->setMaxLength(35);
    EdtNome->setValidator(new ui::Maiusculas(EdtNome));
    criterios->addRow(QStringLiteral("REM"), EdtREM);
    criterios->addRow(QStringLiteral("Nome"), EdtNome);
    // The field names must match the columns selected in MontaConsulta.
    defineGrade(QStringLiteral("DbgConFunc"), {{QStringLiteral("Num_REM"), QStringLiteral("REM")},
                                              {QStringLiteral("Nom_Func"), QStringLiteral("Nome")},
                                              {QStringLiteral("Dsc_Fun"), QStringLiteral("Função")}});
    resize(560, 420);
}

void TFrmConFunc::Mostra()
{
    // Fields and result are emptied before Procura, so that neither old criteria nor the REM of an
    // earlier choice remains.
    EdtREM->clear();
    EdtNome->clear();
    NumREM.clear();
    Procura();
    EdtNome->setFocus();
}

std::optional<TFrmPesquisa::Consulta> TFrmConFunc::MontaConsulta()
{
    // A typed REM finds that employee whatever name is typed.
    const QString rem = EdtREM->text().trimmed();
    if (!rem.isEmpty())
        EdtNome->clear();
    // Read after the clearing above, so a typed REM leaves the name empty and its condition drops
    // out.
    const QString nome = EdtNome->text().trimmed();
    Consulta c;
    // A null parameter switches its condition off: with no REM and a name typed, the first bracket
    // is true for every row and the name alone filters; with both null the whole register is
    // listed. The casts give the parameters a type where they are only compared with null. Num_REM
    // in the ordering settles the order of namesakes.
    c.sql = QStringLiteral("SELECT Num_REM, Nom_Func, Dsc_Fun FROM TbFuncionarios "
                           "WHERE (CAST(:Num_REM AS varchar) IS NULL OR Num_REM = :Num_REM) "
                           "AND (CAST(:Nom_Func AS varchar) IS NULL OR %1) ORDER BY Nom_Func, Num_REM")
                .arg(comecaCom(QStringLiteral("Nom_Func"), QStringLiteral("Nom_Func")));
    const QVariant nulo(QMetaType(QMetaType::QString));
    c.bind(QStringLiteral("Num_REM"), rem.isEmpty() ? nulo : QVariant(rem));
    c.bind(QStringLiteral("Nom_Func"), nome.isEmpty() ? nulo : QVariant(padraoPrefixo(nome)));
    return c;
}

void TFrmConFunc::CopiaLinha() { NumREM = consulta->value(QStringLiteral("Num_REM")).toString(); }
