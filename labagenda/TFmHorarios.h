#pragma once

#include <QDialog>

class QLineEdit;
class QPushButton;
namespace db {
class Connection;
}

namespace quenor {

class TFmMain;

// "HORÁRIO DE FUNCIONAMENTO": the branch's thirteen laboratory times in its parameter row. An MDI child of the
// menu, or a modal dialog of the agenda.
class TFmHorarios : public QDialog {
    Q_OBJECT

public:
    TFmHorarios(TFmMain& principal, QWidget* parent = nullptr);

    // The stored values into the edits, both buttons disabled. Throws db::DbError.
    void Inicializa_Campos();
    // The rules of one day's three periods, on the edits' "HH:mm" texts; the first failure is shown.
    static bool Valida_Periodo(const QString& mhaIni, const QString& mhaFim, const QString& tdeIni,
                               const QString& tdeFim, const QString& nteIni, const QString& nteFim);
    // Each 0 (disabled), 1 (enabled) or 2 (unchanged).
    void Ativa_Botoes(int gravar, int cancelar);
    void BbtGrvClick();
    void BbtCanClick();
    // What leaving an edit does: the start of a morning moved down to five minutes, the length rewritten.
    void SaiDoCampo(QLineEdit* edit);
    // Back at the front: an unchanged screen shows what is stored now.
    void Ativada();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void montaTela();
    bool gravaHorarios();

    TFmMain& principal_;
    QList<QLineEdit*> edits_;  // the twelve period times (weekdays, then Saturdays), then the length
    QPushButton* BbtGrv;
    QPushButton* BbtCan;
};

}  // namespace quenor
