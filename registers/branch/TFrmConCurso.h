#pragma once

#include <QDialog>
#include <QStringList>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableView;

namespace db {
class QueryDataSet;
}

// "PESQUISAR CURSOS": finds courses by part of the acronym, the start of the description, situation and
// type. After OK with Selecionou set, TObjTelaCur holds the texts of the chosen row in column order:
// Cod_Cur, Sgl_Cur, Dsc_Cur, Dsc_Idi, TipoCurso, Situacao.
class TFrmConCurso : public QDialog {
    Q_OBJECT

public:
    explicit TFrmConCurso(QWidget* parent = nullptr);
    ~TFrmConCurso() override;

    bool Selecionou = false;
    QStringList TObjTelaCur;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void BtnProcurarClick();
    void BtnSelecionarClick();
    void fechaResultado();

    QLineEdit* EdtSglCur;
    QLineEdit* EdtDscCur;
    QCheckBox* ChbAtivos;
    QCheckBox* ChbInativos;
    QCheckBox* ChbRegular;
    QCheckBox* ChbRevisao;
    QCheckBox* ChbLirvane;
    QCheckBox* ChbAtvExtra;
    QRadioButton* RbtSigla;
    QRadioButton* RbtDescricao;
    QPushButton* BtnProcurar;
    QPushButton* BtnSelecionar;
    QTableView* DbgCursos;
    db::QueryDataSet* QryConCurso;
};
