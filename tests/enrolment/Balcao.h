#pragma once

#include "enrolment/frontdesk/TFrmAtdInf.h"
#include "enrolment/frontdesk/TFrmCCT.h"
#include "enrolment/frontdesk/TFrmEnquadra.h"
#include "enrolment/frontdesk/TFrmTabEnquadra.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QTableView>
#include <functional>
#include <gtest/gtest.h>

// Steps of the front desk's screens shared by their tests.
namespace balcao {

template <typename T>
T* w(QWidget& dono, const char* nome)
{
    T* widget = dono.findChild<T*>(QLatin1String(nome));
    EXPECT_NE(widget, nullptr) << nome;
    return widget;
}

inline void clica(QWidget& dono, const char* nome) { w<QAbstractButton>(dono, nome)->click(); }

// The placement dialog on the 16+ table: the student, the answers, then the suggestion or "Outro" with a level.
inline void enquadra16(QDialog& d, const QString& nome, const QString& sugestao, const QString& outro = {})
{
    d.show();
    clica(d, "ChbProprio");
    w<QLineEdit>(d, "EdtNomEst")->setText(nome);
    clica(d, "RbtIngMais16");
    clica(d, "BtnConfIngles");
    auto* tabela = d.findChild<TFrmTabEnquadra*>("TFrmIng16a");
    clica(*tabela, "RbtResposta1");
    clica(*tabela, "RbtTurno3");
    clica(*tabela, "RbtGrau2");
    if (outro.isEmpty()) {
        tabela->Sugestao(sugestao)->click();
    } else {
        clica(*tabela, "RbtOutro");
        auto* niveis = w<QComboBox>(*tabela, "DkcNiveis");
        niveis->setCurrentIndex(niveis->findText(outro));
    }
    clica(*tabela, "BtnOK");
}

// The classification-test list opened by the placement in mode "E" on 2026/1; `acao` works on it before it closes.
inline void cctDoEnquadramento(TFrmAtdInf& atd, const std::function<void(TFrmCCT&)>& acao)
{
    TFrmCCT cct(&atd.Enquadra());
    cct.Modo = "E";
    cct.Chamador = &atd.Enquadra();
    cct.Periodo = "2026/1";
    cct.show();
    QApplication::processEvents();
    acao(cct);
    cct.close();
}

}  // namespace balcao
