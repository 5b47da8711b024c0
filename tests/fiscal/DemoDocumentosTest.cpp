// The demo's documents of today's CCF seen in the hub's three modes, and, with the branch put on the printer,
// the one to emit printed as a coupon on the emulator.
#include "tests/core/CoreFixture.h"

#include "fiscal/TFrmDlgRecNF.h"
#include "platform/db/Query.h"
#include "fiscal/TFrmEmiNF.h"
#include "fiscal/TFrmOpeNF.h"
#include "fiscal/TFrmTAXAStRIB.h"
#include "fiscal/UtilitCupom.h"
#include "platform/fiscal/EmuladorECF.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTemporaryDir>

class DemoDocumentosTest : public CoreTest {
protected:
};

TEST_F(DemoDocumentosTest, TodaysCCFHoldsDocumentsToEmitEmittedAndCancelledAndPrintsOnTheEmulator)
{
    aplicaDemo();
    if (HasFatalFailure())
        return;
    entraComo(criaUsuario("docs", "abc123", {"MitOpeNF"}));
    // The one statement that puts the demo on the printer (docs/architecture.md).
    sql("UPDATE dbo.TbParametros SET Flg_ECF = 'PS', Alq_Iss = 5");
    SessionState& s = App::instance().session();
    s.Sgl_Uni = "CEN";
    s.Flg_ECF = "PS";
    s.Flg_ImpNF = "N";
    s.Flg_ImpNomECF = "S";
    TFrmTAXAStRIB::AtualizaParametros();
    QTemporaryDir pasta;
    ecf::instalaPortaECF(std::make_unique<ecf::EmuladorECF>(pasta.filePath("ecf.json")));
    estadoECF() = EstadoECF{};

    TFrmOpeNF f;
    f.setAttribute(Qt::WA_DeleteOnClose, false);
    EXPECT_TRUE(f.CbxCCF->currentText().startsWith("3 - "));
    const auto destinatarios = [&f] {
        QStringList d;
        for (int i = 0; i < f.DbgNF->rowCount(); ++i)
            d << f.DbgNF->item(i, 7)->text();
        d.sort();
        return d;
    };
    // Besides the counter's documents, the receipts of the cash desk's refunds demo and the other cashier's.
    EXPECT_EQ(destinatarios(), QStringList({"BEATRIZ SOUZA", "BRUNO COSTA LIMA", "FERNANDA ROCHA", "HELENA CASTRO",
                                            "HELENA CASTRO", "VISITANTE DA FILIAL NORTE"}));
    f.RdbCancelar->click();
    EXPECT_EQ(destinatarios(), QStringList({"RICARDO NUNES"}));
    f.RdbCanceladas->click();
    EXPECT_EQ(destinatarios(), QStringList({"BEATRIZ SOUZA"}));

    f.RdbEmitir->click();
    for (int i = 0; i < f.DbgNF->rowCount(); ++i)
        if (f.DbgNF->item(i, 7)->text() == "FERNANDA ROCHA")
            f.DbgNF->selectRow(i);
    prompts.onDialog([](QDialog& d) {
        if (auto* k = qobject_cast<TFrmDlgRecNF*>(&d)) {
            k->CbxTipComprovante->setCurrentText("Cupom Fiscal");
            return int(QDialog::Accepted);
        }
        if (auto* e = qobject_cast<TFrmEmiNF*>(&d)) {
            e->BtnConfirma->click();
            return e->result();
        }
        return int(QDialog::Rejected);
    });
    f.BtnConfirma->click();
    prompts.onDialog({});
    EXPECT_EQ(um("SELECT Flg_Sit || '/' || Cod_CpmFis FROM TbNFEmitida WHERE Nom_Dst = 'FERNANDA ROCHA'"), "E/0003.0002/001")  // past the demo's coupons; not the day's first: no X reading
        << prompts.texts().join('#').toStdString();
    ecf::instalaPortaECF(nullptr);
    estadoECF() = EstadoECF{};
}
