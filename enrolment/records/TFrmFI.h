#pragma once

#include <QDate>
#include <QDialog>
#include <QVariantMap>
#include <QStringList>

class CampoData;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class TDBInterFace;

// "FI - FICHA INDIVIDUAL DO ALUNO": creates, edits and deletes a student's TbAlunos row. The opener sets
// CodAluno (0 for a new student) and Origem, shows it modally and, afterwards, reads BtnGravar (disabled: the
// record on screen is stored), EdtNomAlu and CodAluno. Saving from the enrolment bar ("FM") closes the form.
// Opened by registry name, it hands back NomAluno on close: the name of the stored record shown, none while
// something is unsaved.
//
// The controls are bound by position to the table's first thirty columns; lists, radios and the masked CEP
// are copied into hidden plain edits before a save. Checks and questions come before the transaction; the
// save draws a new code and writes inside one, and a failure is shown after the rollback.
class TFrmFI : public QDialog {
    Q_OBJECT
    // Screens of other areas open the record by registry name and hand it the student as a property.
    Q_PROPERTY(int CodAluno MEMBER CodAluno)
    Q_PROPERTY(QString Origem MEMBER Origem)

public:
    explicit TFrmFI(QWidget* parent = nullptr);
    ~TFrmFI() override;

    int CodAluno = 0;
    QString Origem;
    // The enrolment bar's student name (mode "FM") and a student received by transfer.
    QString NomAluBarra;
    QString NomAluRecebido;
    bool AlunoRecebido = false;
    bool RecebidoGravado = false;
    bool AbertoComCodigo = false;
    // A student chosen in the same-name dialog; the bar reloads him after the form closes.
    bool HomonimoEscolhido = false;
    // The student was deleted; a caller with a bar clears it.
    bool Excluido = false;
    QString CodEscCarregado;
    QString CodSerCarregado;
    QString IdnAsoAtual;
    QString SglUniFilial;
    QString CidFilial;
    QString UFFilial;

    // Tri-state per button (0 disable, 1 enable, 2 leave): GRAVAR, IMPRIMIR, EXIBIR SALDO DEB/CRE, VALOR
    // ACUMULADO PAGO, EXCLUIR (only while its panel is shown), ID ACESSO. A button whose screen is not
    // available stays disabled.
    void HabilitaBotoes(int gravar, int imprimir, int saldo, int vlrAcu, int excluir, int idAcesso);
    // Loads a student by code; false (nothing changed) when there is none.
    bool CarregaFI(int codAlu);
    bool GravaFI();
    void ExcluiFI();
    // The record as shown, keyed by TbAlunos' column names, for the printed record (TFrmImpFI mode "FI").
    QVariantMap ValoresImpressao() const;

    // The age in whole calendar years on `hoje`; -1 without a birth date.
    static int Idade(const QDate& nascimento, const QDate& hoje);

protected:
    void showEvent(QShowEvent* event) override;
    void done(int resultado) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void montaTela();
    QGroupBox* montaAluno();
    QGroupBox* montaResponsavel();
    QGroupBox* montaEscola();
    void montaBotoes(class QBoxLayout* layout);
    void ligaAlteracoes();
    bool preparaTela();
    void LimpaTela();
    void MarcaAlterado();
    void DefineResponsavel(QRadioButton* escolha);
    void AtualizaIdade();
    void CopiaListas();
    void MostraEscola(const QString& codEsc);
    void MostraSerie(const QString& codSer);
    void PesquisaEscola();
    void PesquisaHomonimos();
    void IdAcesso();
    void AbreTela(const QString& tela);
    bool fechar();

    TDBInterFace* binding_;
    QStringList obrigatoriosFixos_;
    bool navegando_ = false;
    bool preparado_ = false;

    QLineEdit* EdtCodAlu;
    QLineEdit* EdtNomAlu;
    QComboBox* CmbSxo;
    CampoData* EdtDatNas;
    QLineEdit* EdtIdade;
    QLineEdit* EdtTelRsd;
    QLineEdit* EdtTelTra;
    QLineEdit* EdtEmailAlu;
    QLineEdit* EdtNomPaiAlu;
    QLineEdit* EdtNomMaeAlu;
    QGroupBox* GbxResponsavel;
    QRadioButton* RbtProprio;
    QRadioButton* RbtPai;
    QRadioButton* RbtMae;
    QRadioButton* RbtOutro;
    QLabel* LblNomRes;
    QLabel* LblSxoRes;
    QLabel* LblEmailRes;
    QLabel* LblTelRes;
    QLineEdit* EdtNomRes;
    QComboBox* CmbSxoRes;
    QLineEdit* EdtEndRes;
    QLineEdit* EdtBaiRes;
    QLineEdit* EdtCidRes;
    QComboBox* DkcUF;
    QLineEdit* MskCEP;
    QLineEdit* EdtTelRsdRes;
    QLineEdit* EdtTelTraRes;
    QLineEdit* EdtCPFRes;
    QLineEdit* EdtEmailRes;
    QLineEdit* EdtNomEsc;
    QLineEdit* EdtBaiEsc;
    QPushButton* BtnConEsc;
    QComboBox* DkcSerie;
    QComboBox* CmbFlgCob;
    QPlainTextEdit* MemCmt;
    // Hidden plain edits bound in the positions of lists, radios and masked fields.
    QLineEdit* EdtSxo;
    QLineEdit* EdtUni;
    QLineEdit* EdtFlgSit;
    QLineEdit* EdtFlgRes;
    QLineEdit* EdtSxoRes;
    QLineEdit* EdtUF;
    QLineEdit* EdtCEP;
    QLineEdit* EdtCodEsc;
    QLineEdit* EdtCodSer;
    QLineEdit* EdtFlgCob;

    QPushButton* BtnGravar;
    QPushButton* BtnImprimir;
    QPushButton* BtnSldDebCre;
    QPushButton* BtnVlrAcuPgo;
    QWidget* PanExcluir;
    QPushButton* BtnExcluir;
    QPushButton* BtnIdAcesso;
};
