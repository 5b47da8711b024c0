#pragma once

#include <QDate>
#include <QDialog>
#include <QTime>

class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QTableView;
class CampoData;
namespace db {
class QueryDataSet;
}

// "AFP - ATRASOS E FALTAS DOS PROFESSORES": one teacher's late lessons and absences of a month, each row kept
// by its key; the substitution voucher of an absence.
class TFrmAFP : public QDialog {
    Q_OBJECT

public:
    explicit TFrmAFP(QWidget* parent = nullptr);

    // The class of a row: period (stored form), course, level, class number and its label.
    struct Turma {
        QString numPer;
        int codCur = 0, numNiv = 0, numTur = 0;
        QString sglTur;
        QTime horIni, horFim;
        bool valida() const { return !numPer.isEmpty(); }
    };
    enum class Tipo { Atraso, Falta };

    // The date check before a row is stored: 0 no date, 1 outside the chosen month, 3 the same teacher, class
    // and date already hold the other kind of row (the row being changed, `chave`, left out); -1 when valid.
    int ValidaDataFalta(Tipo tipo, const QDate& data, const Turma& turma, qint64 chave) const;

    // Leaving "Mês/Ano"; false after a message.
    bool MudaMes();
    // The teacher chosen: his code, timetable name and REM.
    void EscolheProfessor(int codPro, const QString& nomHor, const QString& numREM);
    void EscolheTurma(Tipo tipo, const Turma& turma);
    void EscolheSubstituto(int codPro, const QString& nomHor);

    // The row editors' buttons.
    void Novo(Tipo tipo);
    bool Grava(Tipo tipo);
    void Exclui(Tipo tipo);
    void ImprimeComprovante();

private:
    struct Editor;
    void Abre();
    void MostraLinha(Tipo tipo);
    bool ConfereLinha(Tipo tipo);
    void AtualizaBotoes();
    Editor& editor(Tipo tipo);

    QLineEdit* EdtMesAno;
    QLineEdit* EdtNomHor;
    QLineEdit* EdtNumREM;
    QPushButton* BtnImprimir;
    db::QueryDataSet* wwTbAtrProf;
    db::QueryDataSet* wwTbFaltProf;
    struct Editor {
        QTableView* grade = nullptr;
        CampoData* data = nullptr;
        QLineEdit* turma = nullptr;
        QLineEdit* minutos = nullptr;
        QComboBox* abono = nullptr;
        QComboBox* tipoFalta = nullptr;
        QLineEdit* substituto = nullptr;
        QComboBox* tipoSubst = nullptr;
        QPushButton* novo = nullptr;
        QPushButton* grava = nullptr;
        QPushButton* exclui = nullptr;
        Turma turmaRow;
        int codProSbs = 0;
        qint64 chave = 0;  // 0 while a new row is typed
        bool editando = false;
    };
    Editor atrasos_;
    Editor faltas_;
    int codPro_ = 0;
    QDate ini_, fim_;
};
