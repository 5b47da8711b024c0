// On the demo branch as a fresh installation builds it (the attendance sheet in use): the school history saves a
// row whose count it leaves as shown and a new row of studies elsewhere, and the service contract is filled with
// no placeholder left.
#include "core/session/App.h"
#include "core/session/SessionState.h"
#include "enrolment/records/ContratoServico.h"
#include "enrolment/records/TFrmHE.h"
#include "platform/db/Query.h"
#include "platform/office/ArquivoZip.h"
#include "platform/office/Modelo.h"
#include "platform/settings/Settings.h"
#include "tests/core/CoreFixture.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTableWidget>

class DemoHistoricoContratoTest : public CoreTest {
protected:
    void SetUp() override
    {
        CoreTest::SetUp();
        aplicaDemo();
        entraComo(criaUsuario("DEMOHE", "SENHA12", {"MitMT", "MitOpeFCA"}));
        SessionState& s = App::instance().session();
        s.Sgl_Uni = "CEN";
        s.Num_PerAtu = um("SELECT Num_PerAtu FROM TbParametros");
        s.sNumPerLV = "9999/9";
        App::instance().criaModulos();
    }
    void TearDown() override
    {
        App::instance().liberaModulos();
        CoreTest::TearDown();
    }
    QString um(const QString& sqlText)
    {
        db::Query q(*adminConnection, sqlText);
        q.exec();
        return q.first() ? (q.value(0).isNull() ? QStringLiteral("-") : q.value(0).asString()) : QStringLiteral("<none>");
    }
    static void digita(QLineEdit* campo, const QString& texto)
    {
        campo->setText(texto);
        emit campo->textEdited(texto);
    }
};

TEST_F(DemoHistoricoContratoTest, AHistoryRowAndAFilledContract)
{
    ASSERT_EQ(um("SELECT Flg_Fch FROM TbParametros"), "S");
    const QString anterior = um("SELECT FnPeriodoDemo(-2)");
    const QString periodo = anterior.right(1) + "/" + anterior.left(4);
    const QString nivel = um("SELECT Sgl_Niv FROM TbNiveis WHERE Cod_Cur = 1 AND Num_Niv = 1");

    TFrmHE he;
    he.CodAluno = "401";
    he.show();
    // The own branch's past row of the course's first level: a mark corrected, its 4 absences left as shown.
    ASSERT_TRUE(he.RdbCurLV->isChecked()) << "her last row is of the course line";
    he.RdbCurReg->click();
    he.EdtPeriodo->setText(periodo);
    he.CmbNivel->setCurrentIndex(he.CmbNivel->findText(nivel));
    he.EdtTurma->setText("2");
    emit he.EdtTurma->editingFinished();
    ASSERT_EQ(he.EdtNumFal->text(), "4");
    digita(he.EdtNotMPE, "6,5");
    prompts.answer(ui::Answer::Yes);  // keep the final average typed
    ASSERT_TRUE(he.Grava()) << prompts.texts().join(" | ").toStdString();
    EXPECT_EQ(um("SELECT Not_MPE || ' ' || Num_Fal FROM TbMatricula WHERE Cod_Alu = 401 AND Num_Per = FnPeriodoDemo(-2) "
                 "AND Cod_Cur = 1"),
              "6.5 4");
    // A new row of studies at another franchisee, with its absences.
    he.Novo();
    he.EdtPeriodo->setText("1/" + QString::number(anterior.left(4).toInt() - 1));
    he.CmbNivel->setCurrentIndex(he.CmbNivel->findText(nivel));
    he.EdtTurma->setText("5");
    emit he.EdtTurma->editingFinished();
    he.RdbFranquia->click();
    digita(he.EdtFranquia, "IDIOMAS XYZ");
    digita(he.EdtNumFal, "3");
    ASSERT_TRUE(he.Grava()) << prompts.texts().join(" | ").toStdString();
    EXPECT_EQ(um("SELECT Nom_Fra || ' ' || Num_Fal || ' ' || Via_HE FROM TbMatricula WHERE Cod_Alu = 401 AND Num_Tur = 5"),
              "IDIOMAS XYZ 3 S");

    // The contract of Luana's enrolment of the current period.
    // The default folder, which starts from the shipped templates.
    settings::machineSettings()->remove("Contratos/Pasta");
    QDir(ContratoServico::Pasta()).removeRecursively();
    const QString pasta = ContratoServico::Pasta();
    prompts.onDialog([](QDialog& d) {
        if (auto* matriculas = d.findChild<QTableWidget*>("DbgMatriculas")) {
            matriculas->setCurrentCell(0, 0);
            emit matriculas->cellClicked(0, 0);
        } else if (d.findChild<QTableWidget*>("DbgMaterial")) {
            d.findChild<QLineEdit*>("MskNrAluEfet")->setText("10");
            d.findChild<QLineEdit*>("MskNrAluMin")->setText("8");
        }
        if (auto* ok = d.findChild<QPushButton*>("BtnOK"))
            ok->click();
        return d.result();
    });
    ContratoServico::Gera(401, nullptr);
    const QStringList feitos = QDir(pasta).entryList({"LUANA*"}, QDir::Files);
    ASSERT_EQ(feitos.size(), 1) << prompts.texts().join(" | ").toStdString();
    const QString arquivo = QDir(pasta).filePath(feitos.first());
    QFile f(arquivo);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const auto formato = office::FormatoDoNome(arquivo);
    ASSERT_TRUE(formato.has_value());
    QString texto;
    for (const auto& e : office::LeZip(f.readAll(), arquivo))
        if (e.nome == office::EntradaPrincipal(*formato))
            texto = office::TextoDosParagrafos(e.dados, *formato).join('\n');
    EXPECT_TRUE(texto.contains("LUANA MARTINS TAVARES")) << texto.toStdString();
    EXPECT_FALSE(QRegularExpression(QStringLiteral("\\[[A-Z_ ÇÃ0-9]+\\]")).match(texto).hasMatch()) << texto.toStdString();
}
