#pragma once

#include "platform/db/Connection.h"

#include <QWidget>
#include <memory>

namespace Ui {
class TFrmManut;
}

// Maintenance of the branch database: rebuilds the indexes, refreshes the planner's statistics and, when
// asked, deletes the students that nothing refers to.
class TFrmManut : public QWidget {
    Q_OBJECT

public:
    explicit TFrmManut(QWidget* parent = nullptr);
    ~TFrmManut() override;

    // The maintenance itself, on an administrator connection to the branch database. Throws db::DbError.
    static void Executa(db::Connection& c, bool apagaOrfaos);

private:
    void BtnIniciarClick();
    void fecha();

    std::unique_ptr<Ui::TFrmManut> ui;
};
