#pragma once

#include <QDialog>
#include <memory>

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace db {
class QueryDataSet;
}

// "FM - FICHA DE MATRÍCULA": one enrolment of a student at a time, of a period and of the Lirvane line, with
// its status and dates; it steps through them and sets its caller's buttons to what the status shown allows.
// "MD" shows on the MP radio, captioned as such, and allows what "MP" allows. It never writes.
class TFrmFM1 : public QDialog {
    Q_OBJECT

public:
    explicit TFrmFM1(QWidget* parent = nullptr);
    ~TFrmFM1() override;

    int AlunoFM1 = 0;
    // Shown form (term/year).
    QString PeriodoFM1;
    // The caller's component name: "FrmFM" the enrolment bar.
    QString Chamador;
    int CursoFM1 = 0;
    int NivelFM1 = 0;
    int TurmaFM1 = 0;

    // Reads the student's enrolments and shows the one of the course and level (the first when 0 or absent);
    // with none the viewer shows nothing.
    void CarregaLista(int codCur = 0, int numNiv = 0);
    void ExibeMatricula();
    // Status, period (stored form) and next unit of the row shown; empty with none.
    QString StatusAtual() const;
    QString PeriodoAtual() const;
    QString UnidadeProximaAtual() const;
    // Closes the viewer; a caller's bar is cleared when asked.
    void Fecha(bool limpaBarra);

    QLineEdit* EdtIdioma;
    QLineEdit* EdtTurma;
    QLabel* LblTurNiv;
    QLabel* LblPacote;
    QPushButton* BtnAnterior;
    QPushButton* BtnProximo;
    QRadioButton* RbtPreMat;
    QRadioButton* RbtMatPle;
    QRadioButton* RbtMT;
    QRadioButton* RbtTROU;
    QLineEdit* EdtDatValPreMat;
    QLineEdit* EdtDatMat;
    QLineEdit* EdtSglAnt;
    QLineEdit* EdtSglProx;

signals:
    // A row was shown: callers other than the bar set their buttons by its status.
    void MatriculaExibida(const QString& status);
    // Closed by the user rather than by its caller: no enrolment is shown any more.
    void Fechada();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    bool chamadoPelaBarra() const;
    void Navega(bool proximo);
    void AjustaNavegacao();
    void MarcaStatus(QRadioButton* radio);

    std::unique_ptr<db::QueryDataSet> qry_;
    bool fechandoPeloChamador_ = false;
};
