/*
 * Reads one tip from the database while the constructor runs, so the text is in place before the
 * dialog is shown, and registers the dialog as the modal screen of its menu item.
 */
#include "core/session/TFrmDicas.h"

#include "core/session/App.h"
#include "core/session/ScreenRegistry.h"
#include "platform/db/Query.h"
#include "platform/ui/Prompts.h"
#include "ui_TFrmDicas.h"

TFrmDicas::TFrmDicas(QWidget* parent) : QDialog(parent), ui(std::make_unique<Ui::TFrmDicas>())
{
    ui->setupUi(this);
    // The table is kept outside the program; only its first row is shown.
    try {
        db::Query q(App::instance().DtbRADEZE(), "SELECT Txt_Dic FROM TbDicas LIMIT 1");
        q.exec();
        if (q.first())
            ui->MemDicas->setPlainText(q.value("Txt_Dic").asString());
    } catch (const db::DbError& e) {
        // A failed read is reported here and goes no further; the dialog still opens, without the
        // tip.
        ui::Prompts::error(e.message());
    }
}

TFrmDicas::~TFrmDicas() = default;

REGISTER_SCREEN("MitDicas", OpenMode::Modal, TFrmDicas)
