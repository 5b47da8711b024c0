#pragma once

#include <optional>

#include <QDialog>
#include <QList>
#include <QString>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QTableWidget;

// One ticked document line (a TDev of its kind): the document and the line's key (Num_Ite of an instalment or
// a fee, Cod_Prd of a product) with what the refund sends of it.
struct TDev {
    int Cod_NF = 0;
    QString Chave;
    QString Num_Per;
    int Cod_Cur = 0, Num_Niv = 0, Num_Tur = 0, Pla_Pgto = 0, Num_Par = 0;
    int Cod_Tax = 0;
    QString Cod_Prd;
    double Qtd = 0;
};

// The ticked lines of one kind (TListDev), sent to SpOpeCaixa as one JSON array of the kind's columns, numbers
// as JSON numbers whatever the workstation's decimal separator.
class TListDev {
public:
    // The index of the line with this document and key, -1 when absent.
    int Procura(int codNF, const QString& chave) const;
    void Adiciona(const TDev& d) { itens_ << d; }
    void Exclui(int indice) { itens_.removeAt(indice); }
    void Limpa() { itens_.clear(); }
    bool isEmpty() const { return itens_.isEmpty(); }
    const QList<TDev>& Itens() const { return itens_; }
    // The lowest instalment ticked in the class of the period, course, level, class and plan given; 0 when none.
    int MenorParcelaEscolhida(const TDev& d) const;
    // The items as SpOpeCaixa takes them for the operation ("DM"/"DF" instalments, "DL"/"DP" products, "DT" fees).
    QByteArray Json(const QString& tipoOperacao) const;

private:
    QList<TDev> itens_;
};

// "DIGITE O MOTIVO DA DEVOLUÇÃO": the reason of a refund of monthly fees, upper case, at most 50 characters.
class TFrmDigMotDvl : public QDialog {
    Q_OBJECT
public:
    explicit TFrmDigMotDvl(QWidget* parent);
    QLineEdit* EdtMotDvl;
    QPushButton* BtnConfirma;
    QPushButton* BtnCancelar;
};

// "PESQUISAR ALUNO DE OUTRA FILIAL": the names written on documents without a student code.
class TFrmConAluOutFilial : public QDialog {
    Q_OBJECT
public:
    explicit TFrmConAluOutFilial(QWidget* parent);
    void Procura();
    QString Escolhido() const;

    QLineEdit* EdtNomAluno;
    QPushButton* BtnProcurar;
    QListWidget* LstNomes;
    QPushButton* BtnSelecionar;
    QPushButton* BtnCancelar;
};

// "TRANSFERÊNCIAS DE TURMA ": a student's class transfers of a period.
class TFrmConTrfTur : public QDialog {
    Q_OBJECT
public:
    TFrmConTrfTur(QWidget* parent, int codAlu, const QString& nomAlu, const QString& periodoExibido);
    QTableWidget* DbgTrfTur;
    QPushButton* BtnOK;
};

// "DEVOLUÇÕES DE VALORES DIVERSOS": a person, a kind and the document lines ticked for refund, booked in the
// hub's bulletin by SpOpeCaixa in one transaction; then the refund's document is emitted.
class TfrmDevVlrDiv : public QDialog {
    Q_OBJECT
public:
    enum Tipo { Nenhum = -1, Mensalidades, Livros, Outros, Taxas };

    explicit TfrmDevVlrDiv(QWidget* parent);

    void EscolheFilial(bool destaFilial);
    // Leaving "Código": the student is looked up; false when the code is refused.
    bool SaiCodigo();
    void PesquisaAluno();
    void EscolheTipo(Tipo tipo);
    void CarregaLinhas();
    // A click in the tick column of a line of the current grid.
    void Marca(int linha);
    void Confirma();

    QRadioButton* rbDestaFilial;
    QRadioButton* rbOutraFilial;
    QLabel* LblIndique;
    QPushButton* BtnPesquisar;
    QLineEdit* EdtCodAlu;
    QLineEdit* EdtNomAlu;
    QLineEdit* EdtNomAluOutFilial;
    QRadioButton* rbMens;
    QRadioButton* rbLivr;
    QRadioButton* RbOutr;
    QRadioButton* rbTx;
    QGroupBox* GrbCurso;
    QRadioButton* RdbCurReg;
    QRadioButton* RdbCurLV;
    QComboBox* CbxPeriodo;
    QLabel* LblPrimeiraVia;
    QPushButton* LblDebCre;
    QPushButton* LblTrfTur;
    QTableWidget* Grades[4];
    QPushButton* BtnConfirma;
    QPushButton* BtnCancelar;

    TListDev Lista;
    int CodAlu = -1;
    QString NomAlu;
    Tipo TipoAtual = Nenhum;

private:
    void MudaPessoa();
    void VerificaTransferencias();
    QString PeriodoEscolhido() const;
    QString TipoOperacao() const;
    TDev Item(int linha) const;
    bool PodeMarcar(const TDev& d, int linha);
    QString EscolheTipoDoc(int codNF);
    // The cheques of the refunded receipts the branch still holds go back instead of cash: shown to the user, whose
    // "Não" ends the refund. The keys to hand back ("[]" for none), or nothing when refused.
    std::optional<QString> ChequesADevolver(int numBcx);

    QLabel* lblCodigo_;
    QLabel* lblNome_;
    QLabel* lblNomeOutra_;
};
