/*
 * Lets the user find one product: the criteria become a SQL query, its rows fill the grid, and the
 * chosen row is copied to the public outputs. The base dialog drives the overrides: its show event
 * calls Mostra, Procura asks MontaConsulta for the query, Seleciona calls CopiaLinha, and done
 * ends with Fecha. SoTipoA and FormChamador must be set before showing, because Mostra uses them
 * to hide criteria and MontaConsulta reads them again at each search.
 */
#include "core/kit/TFrmConProd.h"

#include "core/data/TDmOpePeriodo3.h"
#include "platform/db/DataSet.h"
#include "platform/db/DbError.h"
#include "platform/ui/Maiusculas.h"
#include "platform/ui/Prompts.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>

namespace {

namespace RADEZE_UNIDADE {
QLineEdit* criterio(QWidget* dono, const char* nome)
{
    auto* e = new QLineEdit(dono);
    e->setObjectName(QLatin1String(nome));
    e->setMaxLength(20);
    e->setValidator(new ui::Maiusculas(e));
    return e;
}
}  // namespace RADEZE_UNIDADE

QCheckBox* caixa(QWidget* dono, const char* nome, const QString& texto)
{
    auto* c = new QCheckBox(texto, dono);
    c->setObjectName(QLatin1String(nome));
    return c;
}

}  // namespace

TFrmConProd::TFrmConProd(QWidget* parent) : TFrmPesquisa(QStringLiteral("PESQUISAR PRODUTOS"), parent)
{
    auto* criterios = new QGridLayout(GbxFiltro);
    GbxCodigo = new QGroupBox(QStringLiteral("Código"), GbxFiltro);
    GbxCodigo->setObjectName(QStringLiteral("GbxCodigo"));
    auto* codigos = new QGridLayout(GbxCodigo);
    EdtCodPrd = RADEZE_UNIDADE::criterio(GbxCodigo, "EdtCodPrd");
    EdtCod7d = RADEZE_UNIDADE::criterio(GbxCodigo, "EdtCod7d");
    codigos->addWidget(new QLabel(QStringLiteral("9 caracteres"), GbxCodigo), 0, 0);
    codigos->addWidget(EdtCodPrd, 1, 0);
    codigos->addWidget(new QLabel(QStringLiteral("7 dígitos"), GbxCodigo), 0, 1);
    codigos->addWidget(EdtCod7d, 1, 1);
    criterios->addWidget(GbxCodigo, 0, 0, 2, 1);
    LblDscNF = new QLabel(QStringLiteral("Descrição"), GbxFiltro);
    EdtDscNF = RADEZE_UNIDADE::criterio(GbxFiltro, "EdtDscNF");
    criterios->addWidget(LblDscNF, 0, 1);
    criterios->addWidget(EdtDscNF, 1, 1);
    LblNivel = new QLabel(QStringLiteral("Nível"), GbxFiltro);
    DkcNiveis = new TDkcNiveis(GbxFiltro);
    criterios->addWidget(LblNivel, 0, 2);
    criterios->addWidget(DkcNiveis, 1, 2);
    // Ativos starts checked and Inativos unchecked. Mostra does not touch these two, so on a
    // reused dialog the user's last choice carries over.
    ChbAtivos = caixa(GbxFiltro, "ChbAtivos", QStringLiteral("Ativos"));
    ChbAtivos->setChecked(true);
    ChbInativos = caixa(GbxFiltro, "ChbInativos", QStringLiteral("Inativos"));
    ChbLivro = caixa(GbxFiltro, "ChbLivro", QStringLiteral("Livro"));
    ChbOutros = caixa(GbxFiltro, "ChbOutros", QStringLiteral("Outros Produtos"));
    criterios->addWidget(ChbAtivos, 0, 3);
    criterios->addWidget(ChbInativos, 1, 3);
    criterios->addWidget(ChbLivro, 0, 4);
    criterios->addWidget(ChbOutros, 1, 4);
    criterios->setColumnStretch(1, 1);

    QryNiveis = TDmOpePeriodo3::QryNiveis(this);
    // Cod_Liv and Cod_Out are not table columns but aliases computed in MontaConsulta. Mostra
    // hides columns by position, so the order here matters.
    defineGrade(QStringLiteral("wwDbgConProd"), {{QStringLiteral("Cod_Liv7d"), QStringLiteral("Código do\nLivro\n7 dígitos")},
                                                 {QStringLiteral("Cod_Liv"), QStringLiteral("Código do\nLivro\n9 caracteres")},
                                                 {QStringLiteral("Cod_Out"), QStringLiteral("Código\nOutros\nProdutos")},
                                                 {QStringLiteral("Sgl_Niv"), QStringLiteral("Nível")},
                                                 {QStringLiteral("Dsc_NF"), QStringLiteral("Descrição")}});
    consulta->setObjectName(QStringLiteral("wwQryConProd"));
    resize(700, 440);
}

void TFrmConProd::Mostra()
{
    // Both kind boxes are checked again at each showing. When FormChamador or SoTipoA hides them,
    // they therefore add no restriction of their own left over from an earlier use.
    ChbLivro->setChecked(true);
    ChbOutros->setChecked(true);
    const bool escolheTipo = !SoTipoA && FormChamador.isEmpty();
    ChbLivro->setVisible(escolheTipo);
    ChbOutros->setVisible(escolheTipo);
    GbxCodigo->setVisible(!SoTipoA);
    // Columns 0 to 3 are the three codes and the level, so a type "A" search shows just the
    // description. Reordering the list given to defineGrade requires changing this range.
    for (int coluna = 0; coluna < 4; ++coluna)
        grade->setColumnHidden(coluna, SoTipoA);
    const bool escolheNivel = !SoTipoA && FormChamador != QLatin1String("FrmPrdOut");
    LblNivel->setVisible(escolheNivel);
    DkcNiveis->setVisible(escolheNivel);
    try {
        // The levels are read again at each showing. If that fails, the error is shown and the
        // search below still runs.
        QryNiveis->close();
        QryNiveis->open();
        DkcNiveis->carrega(*QryNiveis);
    } catch (const db::DbError& e) {
        ui::Prompts::error(e.message());
    }
    // The first search comes last because MontaConsulta depends on the boxes, the hidden criteria
    // and the level list prepared above.
    Procura();
}

void TFrmConProd::Fecha() { QryNiveis->close(); }

std::optional<TFrmPesquisa::Consulta> TFrmConProd::MontaConsulta()
{
    Consulta c;
    // Cod_Prd goes to one of two grid columns by kind: an 'L' or 'E' product fills Cod_Liv and
    // leaves Cod_Out null, another kind does the reverse. The LEFT JOIN keeps products that have
    // no matching level.
    c.sql = QStringLiteral(
        "SELECT P.Cod_Prd, P.Cod_Liv7d, P.Cod_Cur, P.Num_Niv, N.Sgl_Niv, P.Flg_TipPrd, P.Dsc_NF, P.Cod_Ori, "
        "P.Cod_SitTrb, P.Prc_Vis, "
        "CASE WHEN P.Flg_TipPrd IN ('L', 'E') THEN P.Cod_Prd END AS Cod_Liv, "
        "CASE WHEN P.Flg_TipPrd NOT IN ('L', 'E') THEN P.Cod_Prd END AS Cod_Out "
        "FROM TbProdutos P LEFT JOIN TbNiveis N ON P.Cod_Cur = N.Cod_Cur AND P.Num_Niv = N.Num_Niv "
        "WHERE P.Flg_TipPrd <> 'C'");
    // Both codes must match exactly. With SoTipoA their group is hidden, so a text left there is
    // ignored instead of narrowing the search unseen.
    if (!SoTipoA && !EdtCodPrd->text().isEmpty()) {
        c.sql += QStringLiteral(" AND P.Cod_Prd = :Cod_Prd");
        c.bind(QStringLiteral("Cod_Prd"), EdtCodPrd->text());
    }
    if (!SoTipoA && !EdtCod7d->text().isEmpty()) {
        c.sql += QStringLiteral(" AND P.Cod_Liv7d = :Cod_Liv7d");
        c.bind(QStringLiteral("Cod_Liv7d"), EdtCod7d->text());
    }
    // The description matches by its beginning: typing "ING" binds "ING%", compared in upper case
    // on both sides.
    if (!EdtDscNF->text().isEmpty()) {
        c.sql += QStringLiteral(" AND ") + comecaCom(QStringLiteral("P.Dsc_NF"), QStringLiteral("Dsc_NF"));
        c.bind(QStringLiteral("Dsc_NF"), padraoPrefixo(EdtDscNF->text()));
    }
    // isVisibleTo tells whether the combo is hidden within the dialog, whatever the state of the
    // dialog itself. A level is identified by course and number together, so both are bound.
    if (DkcNiveis->isVisibleTo(this) && DkcNiveis->temNivel()) {
        c.sql += QStringLiteral(" AND P.Cod_Cur = :Cod_Cur AND P.Num_Niv = :Num_Niv");
        c.bind(QStringLiteral("Cod_Cur"), DkcNiveis->codCur());
        c.bind(QStringLiteral("Num_Niv"), DkcNiveis->numNiv());
    }
    // Type "A" products and the others never appear in the same result. For the others
    // FormChamador takes precedence over the boxes. With both boxes checked no further kind
    // condition is added; with Livro alone only 'L' passes, so an 'E' product is left out; with
    // neither, 'L' and 'O' are excluded and 'E' is listed.
    if (SoTipoA) {
        c.sql += QStringLiteral(" AND P.Flg_TipPrd = 'A'");
    } else {
        c.sql += QStringLiteral(" AND P.Flg_TipPrd <> 'A'");
        if (FormChamador == QLatin1String("FrmProdLiv"))
            c.sql += QStringLiteral(" AND P.Flg_TipPrd <> 'O'");
        else if (FormChamador == QLatin1String("FrmPrdOut"))
            c.sql += QStringLiteral(" AND P.Flg_TipPrd = 'O'");
        else if (ChbLivro->isChecked() && !ChbOutros->isChecked())
            c.sql += QStringLiteral(" AND P.Flg_TipPrd = 'L'");
        else if (!ChbLivro->isChecked() && ChbOutros->isChecked())
            c.sql += QStringLiteral(" AND P.Flg_TipPrd = 'O'");
        else if (!ChbLivro->isChecked() && !ChbOutros->isChecked())
            c.sql += QStringLiteral(" AND P.Flg_TipPrd NOT IN ('L', 'O')");
    }
    // With neither box checked, the search returns products whose situation is something other
    // than 'A' or 'I'. A null Flg_Sit satisfies none of the four conditions.
    if (ChbAtivos->isChecked() && ChbInativos->isChecked())
        c.sql += QStringLiteral(" AND P.Flg_Sit IN ('A', 'I')");
    else if (ChbAtivos->isChecked())
        c.sql += QStringLiteral(" AND P.Flg_Sit = 'A'");
    else if (ChbInativos->isChecked())
        c.sql += QStringLiteral(" AND P.Flg_Sit = 'I'");
    else
        c.sql += QStringLiteral(" AND P.Flg_Sit NOT IN ('A', 'I')");
    c.sql += QStringLiteral(" ORDER BY P.Cod_Prd");
    return c;
}

// Runs while the query is still open and on the chosen row. The outputs are the dialog's own
// members, so they stay readable after done closes the query; cancelling leaves them with their
// previous values.
void TFrmConProd::CopiaLinha()
{
    CodPrd = consulta->text(QStringLiteral("Cod_Prd"));
    CodLiv7d = consulta->text(QStringLiteral("Cod_Liv7d"));
    DscNF = consulta->text(QStringLiteral("Dsc_NF"));
    FlgTipPrd = consulta->text(QStringLiteral("Flg_TipPrd"));
    CodOri = consulta->text(QStringLiteral("Cod_Ori"));
    CodSitTrb = consulta->text(QStringLiteral("Cod_SitTrb"));
    PrcVis = db::Money::fromVariant(consulta->value(QStringLiteral("Prc_Vis")));
}
