#pragma once

#include "core/kit/TFrmCadastro.h"
#include "core/kit/TFrmConPro.h"
#include "core/session/SessionState.h"
#include "platform/db/Query.h"
#include "tests/core/CoreFixture.h"
#include "tests/support/PrintQString.h"

#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTest>

// The branch database as the program's connection, a session of the branch "CTR", and helpers to drive a
// register screen through its named controls.
class RegistersTest : public CoreTest {
protected:
    void SetUp() override
    {
        CoreTest::SetUp();
        abreSessaoFilial();
    }

    // The bar as six digits in the order GRAVAR, CANCELAR, navigator, IMPRIMIR, NOVO, EXCLUIR.
    static QString barra(const QWidget& form)
    {
        QString out;
        for (const char* name : {"BtnGravar", "BtnCancelar", "DbnNavega", "BtnImprimir", "BtnLimpar", "BtnExcluir"}) {
            const QWidget* w = form.findChild<QWidget*>(name);
            out += w && w->isEnabled() ? '1' : '0';
        }
        return out;
    }

    static void clica(QWidget& form, const char* botao)
    {
        auto* b = form.findChild<QAbstractButton*>(botao);
        ASSERT_TRUE(b) << botao;
        ASSERT_TRUE(b->isEnabled()) << botao;
        b->click();
    }

    // Types the passwords one by one into the teacher's password prompt until it closes; its result.
    static int digitaSenhas(QDialog& prompt, const QStringList& senhas)
    {
        bool fechou = false;
        QObject::connect(&prompt, &QDialog::finished, &prompt, [&fechou] { fechou = true; });
        for (int i = 0; i < senhas.size() && !fechou; ++i) {
            prompt.findChild<QLineEdit*>("EdtDscSnh")->setText(senhas.at(i));
            prompt.findChild<QPushButton*>("BtnOk")->click();
        }
        return prompt.result();
    }

    // Answers the teacher search with the first teacher of that timetable name; its result.
    static int escolheProfessor(TFrmConPro& pesquisa, const QString& nomHor)
    {
        pesquisa.findChild<QLineEdit*>("EdtNomHor")->setText(nomHor);
        pesquisa.Procura();
        pesquisa.findChild<QTableView*>("DbgConPro")->selectRow(0);
        pesquisa.findChild<QPushButton*>("BtnOK")->click();
        return pesquisa.result();
    }

};

// A test of one register screen: the screen opened and active, its controls found by name.
template <typename Tela>
class RegisterScreenTest : public RegistersTest {
protected:
    void TearDown() override
    {
        form.reset();
        RegistersTest::TearDown();
    }
    void abre()
    {
        form = std::make_unique<Tela>();
        form->setAttribute(Qt::WA_DeleteOnClose, false);
        form->show();
        form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    }
    QLineEdit* edit(const char* nome) { return form->template findChild<QLineEdit*>(nome); }
    template <typename T = QRadioButton>
    T* controle(const char* nome)
    {
        return form->template findChild<T*>(nome);
    }

    std::unique_ptr<Tela> form;
};
