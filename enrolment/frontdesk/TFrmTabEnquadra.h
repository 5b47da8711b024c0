#pragma once

#include <QDialog>
#include <QList>
#include <QStringList>

class QButtonGroup;
class QGroupBox;
class QHBoxLayout;
class QLineEdit;
class QPushButton;
class QRadioButton;
class TDkcNiveis;
class TFrmCriEnq;

namespace db {
class QueryDataSet;
}

// What every placement table of the franchise shares: the two names of its caption, the list of the other
// levels of its language with its combo, the confirming and cancelling buttons, and the hand-over of the chosen
// level to the criterion dialog. Each instance carries its table's form name.
class TFrmTabelaEnquadramento : public QDialog {
    Q_OBJECT

public:
    QString Interlocutor;
    QString Estudante;

    virtual void HabilitaOK() = 0;
    // Unchecks the table's answers; the tables without answers have nothing to clear.
    virtual void LimpaRespostas() {}

protected:
    // `idioma` is "I" or "E"; `listaLirvane` adds the Lirvane levels to the list.
    TFrmTabelaEnquadramento(const QString& forma, const QString& titulo, const QString& idioma, bool listaLirvane,
                            TFrmCriEnq& criterio, QWidget* parent);

    // What the caption says after "FALO COM <interlocutor> - PARA <estudante>".
    virtual QString Sufixo() const;
    // The shift of interest the table asked ("M", "T", "N"), empty when it asks none.
    virtual QString Turno() const { return {}; }
    // The confirming and cancelling buttons, right-aligned.
    QHBoxLayout* Botoes(const QString& textoOK);
    void AbreNiveis();
    void FechaNiveis();
    // Whether the combo's level belongs to the Lirvane line.
    bool NivelLirvane() const;
    // Gives the level to the criterion dialog and shows it.
    void Enquadra(const QString& nivel, bool nivelLV);

    void showEvent(QShowEvent* event) override;
    void done(int resultado) override;

    TDkcNiveis* DkcNiveis;
    QPushButton* BtnOK = nullptr;
    QPushButton* BtnCancelar = nullptr;

private:
    QString titulo_;
    QString idioma_;
    bool listaLirvane_;
    TFrmCriEnq& criterio_;
    db::QueryDataSet* niveis_;
};

// A table of fixed questions and level suggestions (captions are the level acronyms), another level of the
// list, or a classification test. One class serves the 12-13 (with or without the adult options), 14-15, 16+
// and Spanish tables.
class TFrmTabEnquadra : public TFrmTabelaEnquadramento {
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

    // "12" or "14" for the 12-15 table with the adult options.
    QString Idade;

    void HabilitaOK() override;
    void LimpaRespostas() override;
    QString Turno() const override;
    // A suggestion made visible only by the caller (E-LV 1 of the 16+ table).
    QRadioButton* Sugestao(const QString& sigla) const;

protected:
    QString Sufixo() const override;
    void showEvent(QShowEvent* event) override;

private:
    QButtonGroup* grupo(QGroupBox* caixa, const QStringList& opcoes, const QString& prefixo);
    void SugestaoClick();
    void BtnOKClick();
    static bool marcado(QButtonGroup* g);

    Definicao def_;
    QButtonGroup* respostas_ = nullptr;
    QButtonGroup* turnos_ = nullptr;
    QButtonGroup* escolaridade_ = nullptr;
    QButtonGroup* sugestoes_;
    QList<QRadioButton*> fixas_;
    QRadioButton* RbtOutro;
    QRadioButton* RbtFazerTeste;
    QLineEdit* EdtTempo = nullptr;
    QWidget* tempo_ = nullptr;
};
