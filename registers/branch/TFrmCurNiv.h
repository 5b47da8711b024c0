#pragma once

#include "core/kit/TFrmCadastro.h"

#include <memory>

namespace Ui {
class TFrmCurNiv;
}
namespace db {
class QueryDataSet;
class TableDataSet;
}
class QComboBox;
class QGroupBox;

// The courses the branch teaches and the levels of each course, one page each over the one bar, and a
// consult page listing every level. The courses of the course line are delivered: only their situation may
// change here, and neither they nor their levels are deleted.
class TFrmCurNiv : public TFrmCadastro {
    Q_OBJECT

public:
    explicit TFrmCurNiv(QWidget* parent = nullptr);
    ~TFrmCurNiv() override;

protected:
    // The courses page goes through the pattern; the levels page through its own binding.
    void FormShow() override;
    void BuscaChave() override;
    bool ValidaCampos() override;
    void FormataExibicao() override;
    void AposGravar() override;
    bool ValidaExclusao() override;
    void AposLimpar() override;
    void Imprime() override;
    void BtnGravarClick() override;
    void BtnExcluirClick() override;
    void BtnLimparClick() override;
    void BtnCancelarClick() override;
    void DbnNavegaClick() override;
    void FormClose() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The course as read from the table when it was shown: the course-line rules compare against it.
    struct CursoLido {
        QString sigla, descricao, idioma, tipo, situacao;
    };

    bool paginaNiveis() const;
    void PgcCurNivChange(int pagina);
    void BtnPesquisarClick();
    void EdtNumNivExit();
    void abreConsulta();
    void mostraNivel(TDBInterFace::TMode modo);
    void nivelMostrado(bool encontrado);
    bool nivelDoCurso() const;
    void habilitaNivel(bool usavel);
    bool cursoLirvane() const { return lido_.tipo == QLatin1String("F"); }
    // Whether the bar may act on the level shown: a typed number that names another stored level shows it
    // instead (one that names none may still be saved).
    bool nivelConfere(bool gravando);
    void gravaNivel();
    void excluiNivel();
    void navega(bool proximo);
    void ajustaDicas();

    std::unique_ptr<Ui::TFrmCurNiv> ui;
    db::TableDataSet* TbNiveis;
    TDBInterFace* DbiNiveis;
    db::QueryDataSet* QryNiveis;
    QPushButton* BtnPesquisar;
    QWidget* barra_;
    CursoLido lido_;
    // The course whose levels the levels page edits, taken when the courses page is left.
    int codCurso_ = 0;
    bool cursoValido_ = false;
    int paginaAnterior_ = 0;
};
