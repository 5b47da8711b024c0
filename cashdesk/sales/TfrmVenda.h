#pragma once

#include <QDialog>
#include <QList>
#include <QString>
#include <optional>
#include <utility>

class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableWidget;
class QTableWidgetItem;
class TListOpeBcx;
class TOperacaoBcx;

// What the two sale screens of the cash desk share: the buyer (a student of the branch, or a person from
// elsewhere known by name), the working list of the buyer's items taken out of the basket, ticking an item of
// the upper grid, and "CONFIRMAR", which gives the list back to the basket. Nothing is written to the database.
class TfrmVenda : public QDialog {
    Q_OBJECT
public:
    // codAluAtendido: the hub's current student (-1 none), which the screen starts on and leaves behind.
    TfrmVenda(QWidget* parent, TListOpeBcx& cesta, const QString& classe, int* codAluAtendido);
    ~TfrmVenda() override;

    QRadioButton* rbDestaFilial;
    QRadioButton* rbOutraFilial;
    QLineEdit* EdtCodAlu;
    QLineEdit* EdtNomAlu;
    QPushButton* BtnPesquisar;
    QLineEdit* EdtNomAluOutFilial;
    QPushButton* btnConfAluOutrFilial;
    QPushButton* BtnMatriculas;
    QPushButton* btnConfirma;
    QTableWidget* GridPco;
    QTableWidget* GridQtd;

    int CodAlu = -99;
    int TipAlu = 0;
    QString NomAlu;

    // The first item of the list of this code for the buyer that was not unticked.
    TOperacaoBcx* Procura(const QString& chave) const;
    void Desmarca(const QString& chave);
    // Empties the list: new items are freed; items taken from the basket go back to it with their saved
    // quantity (unticked ones are freed only once the list is confirmed).
    void Limpa();
    void BtnConfirmarClick();
    void done(int resultado) override;

protected:
    // The code of an item of the list ("Cod_Prd" or "Cod_Tax").
    virtual QString Chave(const TOperacaoBcx& item) const = 0;
    // A new item of the buyer for the upper grid's row.
    virtual TOperacaoBcx* NovoItem(int linha) = 0;
    // The code of the upper grid's row.
    virtual QString ChaveDaLinha(int linha) const = 0;
    // Rereads what the grids show once the buyer or the list changed.
    virtual void Atualiza() = 0;
    virtual void AposCarregarAluno() {}
    // The upper grid: its "Escolhe" column shows "S" for what is in the list.
    void MostraEscolhas();
    void showEvent(QShowEvent* event) override;

    TListOpeBcx& cesta_;
    QList<TOperacaoBcx*> lista_;

private:
    void EscolheFilialAluno(bool daFilial);
    void EdtCodAluExit();
    void PesquisaAluno();
    void ConfirmaOutraPessoa();
    void CarregaAluno(int codAlu, int tipAlu, const QString& nomAlu);
    void Marca(int linha);

    QString classe_;
    int* codAluAtendido_;
    bool confirmada_ = false;
};

// "MATRÍCULAS": the enrolments of a student ("PM", "MP", "MD") of every period.
class TFrmMatricAlu : public QDialog {
    Q_OBJECT
public:
    TFrmMatricAlu(QWidget* parent, int codAlu);
    QTableWidget* GrdMatric;
};

// The course and level of a student's enrolment of the current period, else of the Lirvane period.
std::optional<std::pair<int, int>> NivelDoAluno(int codAlu);
// A cell of the sale grids.
QTableWidgetItem* celula(const QString& texto, Qt::Alignment alinhamento = Qt::AlignLeft | Qt::AlignVCenter);
