/*
 * Builds a parameterised query from the criteria on the screen, shows its rows in a grid and hands
 * the chosen row back as a list of values. Procura rewrites the SQL of QryConUsu and opens it;
 * modelo_ presents that same data set, and Seleciona moves it to the grid's current row before
 * copying the fields. A caller reads ObjTelaUsu once Selecionou is true, so the order of the
 * SELECT columns is part of the contract with callers.
 */
#include "core/admin/TFrmConUsu.h"

#include "core/session/App.h"
#include "platform/db/DataSet.h"
#include "platform/db/DataSetModel.h"
#include "platform/ui/AjustesTela.h"
#include "platform/ui/Prompts.h"
#include "platform/ui/WaitCursor.h"
#include "ui_TFrmConUsu.h"

#include "platform/db/Like.h"
#include "platform/ui/Maiusculas.h"

#include <QHeaderView>
#include <QValidator>

namespace {


// The typed beginning of a name, as a LIKE pattern: "_" is part of user names, not a wildcard.
QString comecaCom(QString texto)
{
    // "ADM" becomes "ADM%", which finds names that start with ADM but not those that merely
    // contain it. The percent sign is added after the escaping, so it still acts as a wildcard.
    return db::semCuringas(texto) + '%';
}

}  // namespace

TFrmConUsu::TFrmConUsu(QWidget* parent) : QDialog(parent), ui(std::make_unique<Ui::TFrmConUsu>())
{
    ui->setupUi(this);
    for (QLineEdit* e : {ui->EdtGrupo, ui->EdtNomUsu})
        e->setValidator(new ui::Maiusculas(e));
    QryConUsu = new db::QueryDataSet(App::instance().DtbRADEZE(), QString(), this);
    // The model takes the data set by reference, so the data set has to be created first. Columns
    // left out here, such as Cod_Usu, still travel in the row that Seleciona copies.
    modelo_ = new db::DataSetModel(*QryConUsu,
                                   {{QStringLiteral("Nom_Usu"), QStringLiteral("Usuário")},
                                    {QStringLiteral("Dsc_Grp"), QStringLiteral("Grupo")},
                                    {QStringLiteral("Professor"), QStringLiteral("Professor")},
                                    {QStringLiteral("Situacao"), QStringLiteral("Situação")}},
                                   this);
    ui->DbgConUsu->setModel(modelo_);
    ui::AjustaColunas(*ui->DbgConUsu);
    ui->DbgConUsu->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ui->DbgConUsu->setSelectionBehavior(QAbstractItemView::SelectRows);
    ui->DbgConUsu->setSelectionMode(QAbstractItemView::SingleSelection);
    ui->DbgConUsu->verticalHeader()->hide();

    connect(ui->BtnProcurar, &QPushButton::clicked, this, &TFrmConUsu::Procura);
    connect(ui->BtnSelecionar, &QPushButton::clicked, this, &TFrmConUsu::Seleciona);
    connect(ui->BtnCancelar, &QPushButton::clicked, this, &QDialog::reject);
    // The double click obeys the same condition as the button, which Procura disables when the
    // search brings no rows.
    connect(ui->DbgConUsu, &QAbstractItemView::doubleClicked, this, [this] {
        if (ui->BtnSelecionar->isEnabled())
            Seleciona();
    });
    // The clicked signal reports the user's action; a setChecked made in code does not start a
    // search.
    for (QAbstractButton* b : {static_cast<QAbstractButton*>(ui->ChbProfessor), static_cast<QAbstractButton*>(ui->ChbOutros),
                               static_cast<QAbstractButton*>(ui->RbtGrupo), static_cast<QAbstractButton*>(ui->RbtNome)})
        connect(b, &QAbstractButton::clicked, this, &TFrmConUsu::Procura);
}

TFrmConUsu::~TFrmConUsu() = default;

void TFrmConUsu::Procura()
{
    // With both boxes clear, the two Cod_Pro conditions below would exclude each other and no user
    // could match. Returning here leaves the previous result in the grid.
    if (!ui->ChbProfessor->isChecked() && !ui->ChbOutros->isChecked()) {
        ui::Prompts::error(QStringLiteral("Selecione pelo menos um tipo de usuário (Professor/Outros)."));
        return;
    }
    ui::WaitCursor espera;
    // A user whose group is not registered drops out through the inner join. Any Flg_Sit other
    // than A, null included, reads as INATIVO.
    QString sql = QStringLiteral(
        "SELECT u.Cod_Usu, u.Nom_Usu, u.Cod_Grp, u.Cod_Pro, u.Num_Cnt, u.Flg_Sit, "
        "CASE WHEN u.Cod_Pro IS NOT NULL THEN 'SIM' ELSE '' END AS Professor, "
        "CASE WHEN btrim(u.Flg_Sit) = 'A' THEN 'ATIVO' ELSE 'INATIVO' END AS Situacao, "
        "g.Dsc_Grp "
        "FROM TbUsuarios u INNER JOIN TbGrpUsu g ON g.Cod_Grp = u.Cod_Grp");
    QStringList condicoes;
    QList<QPair<QString, QString>> parametros;
    if (!ui->EdtGrupo->text().isEmpty()) {
        condicoes << QStringLiteral("g.Dsc_Grp LIKE :Grupo");
        parametros.append({QStringLiteral("Grupo"), comecaCom(ui->EdtGrupo->text())});
    }
    if (!ui->EdtNomUsu->text().isEmpty()) {
        condicoes << QStringLiteral("u.Nom_Usu LIKE :Nome");
        parametros.append({QStringLiteral("Nome"), comecaCom(ui->EdtNomUsu->text())});
    }
    if (!ui->ChbProfessor->isChecked())
        condicoes << QStringLiteral("u.Cod_Pro IS NULL");
    if (!ui->ChbOutros->isChecked())
        condicoes << QStringLiteral("u.Cod_Pro IS NOT NULL");
    // With group ADM typed, no name and only the teachers' box ticked, this adds WHERE g.Dsc_Grp
    // LIKE :Grupo AND u.Cod_Pro IS NOT NULL.
    if (!condicoes.isEmpty())
        sql += QStringLiteral(" WHERE ") + condicoes.join(QStringLiteral(" AND "));
    sql += ui->RbtGrupo->isChecked() ? QStringLiteral(" ORDER BY g.Dsc_Grp, u.Nom_Usu") : QStringLiteral(" ORDER BY u.Nom_Usu");

    try {
        QryConUsu->close();
        QryConUsu->setSql(sql);
        for (const auto& p : parametros)
            QryConUsu->bind(p.first, p.second);
        QryConUsu->open();
    } catch (const db::DbError& e) {
        ui::Prompts::error(e.message());
    }
    // A failed search also falls through to here, so isOpen is tested before the rows are.
    const bool temLinhas = QryConUsu->isOpen() && !QryConUsu->isEmpty();
    ui->BtnSelecionar->setEnabled(temLinhas);
    if (temLinhas)
        ui->DbgConUsu->selectRow(0);
}

void TFrmConUsu::Seleciona()
{
    const QModelIndex atual = ui->DbgConUsu->currentIndex();
    if (atual.isValid() && !modelo_->moveTo(atual.row()))
        return;
    // Emptied first, so that a second selection on the same dialog does not append to the earlier
    // values.
    ObjTelaUsu.Valores.clear();
    for (int i = 0; i < QryConUsu->fieldCount(); ++i)
        ObjTelaUsu.Valores.append(QryConUsu->value(i));
    Selecionou = true;
    accept();
}
