/*
 * Runs database maintenance over an administrator connection that is open only for the duration of
 * the work. The button handler asks for confirmation, opens the connection, calls Executa and
 * closes the connection on success and on a database error alike. Executa deletes first and
 * reindexes afterwards, so that the indexes and statistics reflect the rows that remain.
 */
#include "core/admin/TFrmManut.h"

#include "core/session/App.h"
#include "core/session/ScreenRegistry.h"
#include "platform/db/Query.h"
#include "platform/ui/Prompts.h"
#include "platform/ui/WaitCursor.h"
#include "ui_TFrmManut.h"

#include <QMdiSubWindow>

TFrmManut::TFrmManut(QWidget* parent) : QWidget(parent), ui(std::make_unique<Ui::TFrmManut>())
{
    ui->setupUi(this);
    setAttribute(Qt::WA_DeleteOnClose);
    connect(ui->BtnIniciar, &QPushButton::clicked, this, [this] { BtnIniciarClick(); });
}

TFrmManut::~TFrmManut() = default;

void TFrmManut::Executa(db::Connection& c, bool apagaOrfaos)
{
    if (apagaOrfaos) {
        // A student is kept while any table refers to it, so that no row is left pointing at a deleted
        // student; the tables are found by their Cod_Alu column rather than listed here.
        db::Query referencias(c, R"(
SELECT string_agg(format('NOT EXISTS (SELECT 1 FROM dbo.%I r WHERE r.Cod_Alu = a.Cod_Alu)', c.table_name),
                  ' AND ' ORDER BY c.table_name)
  FROM information_schema.columns c
  JOIN information_schema.tables t ON t.table_schema = c.table_schema AND t.table_name = c.table_name
 WHERE c.table_schema = 'dbo' AND c.column_name = 'cod_alu' AND c.table_name <> 'tbalunos'
   AND t.table_type = 'BASE TABLE')");
        referencias.exec();
        referencias.first();
        // Holds one NOT EXISTS test per referring table, joined by AND: with tables x and y, a
        // student goes only when absent from both. If it is empty, the DELETE runs without a
        // WHERE.
        const QString condicao = referencias.value(0).asString();
        db::Transaction t(c);
        c.execute("DELETE FROM dbo.TbAlunos a" + (condicao.isEmpty() ? QString() : " WHERE " + condicao));
        t.commit();
    }
    // PostgreSQL refuses REINDEX SCHEMA inside a transaction block, so the deletion has its own
    // transaction, ended above. An error from here on does not bring the deleted students back.
    c.execute("REINDEX SCHEMA dbo");
    c.execute("ANALYZE");
}

void TFrmManut::BtnIniciarClick()
{
    if (!ui::Prompts::confirm("Neste momento, não pode haver nenhum outro usuário acessando o sistema. \n"
                              "Prossegue com a operação?"))
        return;
    App& app = App::instance();
    try {
        // Scoped to the try block, so the wait cursor is gone before either message appears.
        ui::WaitCursor espera;
        app.openAdmin();
        Executa(app.DtbVLSUPER(), ui->ChkApagaFI->isChecked());
        app.DtbVLSUPER().close();
    } catch (const db::DbError& e) {
        app.DtbVLSUPER().close();
        ui::Prompts::error(e.message());
        return;
    }
    ui::Prompts::message("Manutenção finalizada com sucesso. O sistema pode voltar a ser operado.");
    fecha();
}

void TFrmManut::fecha()
{
    // Inside an MDI area the frame is the parent subwindow; closing that takes the frame away
    // together with its content.
    if (auto* janela = qobject_cast<QMdiSubWindow*>(parentWidget()))
        janela->close();
    else
        close();
}

REGISTER_SCREEN("MitManut", OpenMode::Create, TFrmManut)
