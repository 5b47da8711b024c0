#pragma once

#include "core/kit/TFrmCadastro.h"

class CampoData;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QRadioButton;
class QTabWidget;
class QTableWidget;

// The integral values of the levels per period, price group and validity date, for the regular courses and for
// the course line, and the generation of a whole new regular table from an existing one (SpGeraTabPrecos).
class TFrmPrecos : public TFrmCadastro {
    Q_OBJECT

public:
    explicit TFrmPrecos(QWidget* parent = nullptr);

    // Applies the group's rights to the pages "TbsPrecos" (with the course-line page) and "TbsGeracao", then
    // shows the first visible page; without any, says so and closes.
    void AplicaAcessos();
    enum Pagina { PrecosRegulares = 0, Geracao = 1, PrecosLV = 2 };
    void TrocaPagina(int pagina);

protected:
    bool ValidaCampos() override;
    void GravaComplementos() override;
    void FormataExibicao() override;
    void AposGravar() override;
    void AposExcluir(bool excluido) override;
    void AposLimpar() override;
    void FormShow() override;
    void Imprime() override;

private:
    bool cursoLinha() const { return pagina_ == PrecosLV; }
    QString periodo() const;
    void CarregaNiveis();
    void MostraPreco();
    void CarregaGradeLV();
    // Generation page.
    void ReiniciaGeracao();
    void TrocaTipoGeracao();
    void TrocaIdioma();
    void VerificaVigencia();
    bool ValidaGeracao();
    void BtnGerarClick();
    void BtnExcluirTabelaClick();

    QTabWidget* PgcPrecos;
    QWidget* TbsPrecos;
    QWidget* TbsGeracao;
    QWidget* TbsPrecosLV;
    QWidget* PanPreco;
    QLabel* LblPeriodo;
    QComboBox* CbxNumPer;
    QComboBox* DkcNiveis;
    QComboBox* DkcGrupos;
    CampoData* EdtVigencia;
    QLineEdit* EdtValor;
    QCheckBox* ChbMatAntLV;
    QTableWidget* DbgPrecosLV;
    QLineEdit *EdtNumPer, *EdtCodGrp, *EdtCodCur, *EdtNumNiv, *EdtDatVigIni, *EdtVlrInt, *EdtFlgMatAntLV;
    // Generation page.
    QComboBox* CbxPerGer;
    CampoData* EdtVigGer;
    QButtonGroup* GrpTipGer;
    QRadioButton* RbtPercentual;
    QRadioButton* RbtValorFixo;
    QLineEdit* EdtPerAju;
    QRadioButton* RbtAumento;
    QRadioButton* RbtReducao;
    QComboBox* CbxPerBase;
    QComboBox* CbxVigBase;
    QLineEdit* EdtVlrFxo;
    QComboBox* CbxGrupo;
    QComboBox* CbxIdioma;
    QRadioButton* RbtTodos;
    QRadioButton* RbtPorCurso;
    QRadioButton* RbtPorNivel;
    QComboBox* CbxCurso;
    QComboBox* CbxNivel;
    QPushButton* BtnGerar;
    QPushButton* BtnExcluirTabela;
    QPushButton* BtnCancelarGer;
    int pagina_ = PrecosRegulares;
};
