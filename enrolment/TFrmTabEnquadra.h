#pragma once

#include <QDialog>
#include <QList>
#include <QStringList>

class QButtonGroup;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class TDkcNiveis;
class TFrmCriEnq;

namespace db {
class QueryDataSet;
}

// A placement table of the franchise: a few fixed questions and level suggestions (captions are the level
// acronyms), another level of a list, or a classification test. The chosen level goes to the criterion dialog.
// One class serves the 12-13 (with or without the adult options), 14-15, 16+ and Spanish tables; each instance
// carries its table's form name.
class TFrmTabEnquadra : public QDialog {
    Q_OBJECT

public:
    struct Definicao {
        QString forma;    // form name: "TFrmIng1213N", "TFrmIng1213S", "TFrmIng16a", "TFrmEsp12a"
        QString titulo;
        QStringList respostas;   // group "ENQUADRE", empty for none
        QString tituloTurno;     // shift group's title, empty for none
        bool escolaridade = false;
        QStringList sugestoes;   // fixed suggestions
        QString idioma;          // "I" or "E"
        bool listaLirvane = false;
    };
    static Definicao Ing1213N();
    static Definicao Ing1213S();
    static Definicao Ing16a();
    static Definicao Esp12a();

    TFrmTabEnquadra(const Definicao& definicao, TFrmCriEnq& criterio, QWidget* parent);

    QString Interlocutor;
    QString Estudante;
    // "12" or "14" for the 12-15 table with the adult options.
    QString Idade;

    void HabilitaOK();
    void LimpaRespostas();
    // The shift asked: "M", "T", "N" or empty.
    QString Turno() const;
    // A suggestion made visible only by the caller (E-LV 1 of the 16+ table).
    QRadioButton* Sugestao(const QString& sigla) const;

protected:
    void showEvent(QShowEvent* event) override;
    void done(int resultado) override;

private:
    QButtonGroup* grupo(QGroupBox* caixa, const QStringList& opcoes, const QString& prefixo);
    void SugestaoClick();
    void BtnOKClick();
    void Enquadra(const QString& nivel, bool nivelLV);
    static bool marcado(QButtonGroup* g);

    Definicao def_;
    TFrmCriEnq& criterio_;
    QButtonGroup* respostas_ = nullptr;
    QButtonGroup* turnos_ = nullptr;
    QButtonGroup* escolaridade_ = nullptr;
    QButtonGroup* sugestoes_;
    QList<QRadioButton*> fixas_;
    QRadioButton* RbtOutro;
    QRadioButton* RbtFazerTeste;
    QLineEdit* EdtTempo = nullptr;
    QWidget* tempo_ = nullptr;
    TDkcNiveis* DkcNiveis;
    QPushButton* BtnOK;
    QPushButton* BtnCancelar;
    db::QueryDataSet* niveis_;
};
