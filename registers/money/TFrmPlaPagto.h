#pragma once

#include "core/kit/TFrmCadastro.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QTabBar;
class QTableWidget;
class QStackedWidget;

// The payment plans of each period with their surcharge and course types, the due dates of their instalments
// (a standard set and four alternatives) and the course line's plans with their standard due day. A changed
// due date reaches the open instalments on the server.
class TFrmPlaPagto : public TFrmCadastro {
    Q_OBJECT

public:
    explicit TFrmPlaPagto(QWidget* parent = nullptr);

    enum Pagina { PlanosRegulares = 0, Vencimentos = 1, PlanosLV = 2 };
    void TrocaPagina(int pagina);
    // "REG", "REV" and "ATV. EXTRA" for the letters present, joined by "/".
    static QString TiposCurso(const QString& flgTipCur);

protected:
    bool ValidaCampos() override;
    void FormataExibicao() override;
    void AposGravar() override;
    void AposExcluir(bool excluido) override;
    void AposLimpar() override;
    void FormShow() override;
    void Imprime() override;

private:
    bool curseLinha() const { return pagina_ == PlanosLV; }
    QString periodo() const;
    void EscolhePeriodo();
    void LocalizaPlano();
    void CarregaGrade();
    void PreparaVencimentos();
    void GravaVencimento(int linha, int coluna);

    QTabBar* PgcPlanos;
    QStackedWidget* paginas_;
    QComboBox* CbxNumPer;
    QLabel* LblPeriodo;
    QLineEdit* EdtNumPer;
    QLineEdit* EdtPlaPgto;
    QLineEdit* EdtPerAcr;
    QLineEdit* EdtFlgTipCur;
    QLineEdit* EdtDiaVnt;
    QLabel* LblDiaVnt;
    QLabel* LblDica;
    QLabel* LblObsLV;
    QLabel* LblDicaLV;
    QWidget* GrbTipCurso;
    QCheckBox* ChbRegular;
    QCheckBox* ChbRevisao;
    QCheckBox* ChbAtvExtra;
    QTableWidget* DbgPlaPagto;
    QLabel* LblPerVen;
    QLabel* LblPlaVen;
    QTableWidget* DbgDatVen;
    int pagina_ = PlanosRegulares;
    bool novoPlano_ = false;
    bool carregando_ = false;
};
