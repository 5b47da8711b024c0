// The documents of a CCF: captions by the branch's flags, the lists by CCF and mode, re-emission with the number
// kept or drawn anew, and the cancellation of an invoice and of a coupon.
#include "tests/fiscal/ECFFixture.h"

#include "fiscal/TFrmCanNF.h"
#include "fiscal/TFrmDlgRecNF.h"
#include "fiscal/TFrmOpeNF.h"
#include "core/kit/Utilit.h"

#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>

namespace {

// Drives the hub form against the test database and the emulated printer of CupomTest, and checks
// what emission and cancellation leave behind. Each test starts from the document the fixture
// booked in bulletin 900 and changes session flags, rows or printer counters. It then acts through
// the hub or calls the cancellation functions directly on a user's own connection. The two helpers
// serve the hub tests: one flattens the grid into comparable strings, the other scripts a whole
// cancellation. Dialogs are answered by a handler that must be installed before the click that
// opens them. The results are read back from the grid, the tables, the prompts and the printer's
// command log.
class DocumentosTest : public CupomTest {
protected:
    // The rows the hub shows: "BCX/NF/coupon/status" each.
    static QStringList linhas(const TFrmOpeNF& f)
    {
        // Cells 0, 1, 2 and 8 are joined even when empty, so the slashes keep their places:
        // "900///NÃO EMITIDA" is bulletin 900 with neither invoice number nor coupon, and "///NÃO
        // EMITIDA" has no bulletin either.
        QStringList l;
        for (int i = 0; i < f.DbgNF->rowCount(); ++i)
            l << QStringList{f.DbgNF->item(i, 0)->text(), f.DbgNF->item(i, 1)->text(), f.DbgNF->item(i, 2)->text(),
                             f.DbgNF->item(i, 8)->text()}
                     .join('/');
        return l;
    }
    // Runs the hub's confirmation with the cancellation form filled in and confirmed (the question answered Yes).
    void cancelaPeloHub(TFrmOpeNF& f, const QString& justificativa = "ERRO DE DIGITACAO")
    {
        // The handler captures the justification by reference, so it may only live until this
        // helper returns. Any dialog other than the cancellation form is rejected.
        prompts.onDialog([&](QDialog& d) {
            auto* can = qobject_cast<TFrmCanNF*>(&d);
            if (!can)
                return int(QDialog::Rejected);
            can->EdtJustificativa->setText(justificativa);
            // A disabled button is not clicked, and the result returned is then whatever the form
            // itself holds, so a form that refuses the input is not reported as accepted.
            if (can->BtnConfirma->isEnabled())
                can->BtnConfirma->click();
            return can->result();
        });
        // The mode comes first because the same button emits or cancels according to the radio
        // chosen. No row is selected here: the cancellation falls on the row the hub itself has
        // current, so a test with several rows has to check which one that is.
        f.RdbCancelar->click();
        f.BtnConfirma->click();
        prompts.onDialog({});
    }
};

}  // namespace

TEST_F(DocumentosTest, CaptionsFollowTheBranchsFlags)
{
    // One row per combination of the two flags: what the session holds, the texts expected for it,
    // and whether the type and printer groups are to be seen.
    struct Caso {
        QString impNF, ecf, titulo, grupo, emitir, cancelar, radio;
        bool tipos, ecfVisivel;
    };
    const Caso casos[] = {
        {"S", "N", "OPERAR NOTAS FISCAIS", "Exibir Notas Fiscais", "&CONFIRMAR EMISSÃO/RE-EMISSÃO DA NOTA SELECIONADA",
         "&CONFIRMAR CANCELAMENTO DA NOTA SELECIONADA", "A serem emitidas/reemitidas", true, false},
        {"N", "PS", "OPERAR CUPONS FISCAIS", "Exibir Cupons Fiscais", "&CONFIRMAR EMISSÃO/RE-EMISSÃO DO CUPOM SELECIONADO",
         "&CONFIRMAR CANCELAMENTO DO ÚLTIMO CUPOM IMPRESSO", "A serem emitidos/reemitidos", true, true},
        {"N", "N", "OPERAR RECIBOS", "Exibir Recibos", "&CONFIRMAR EMISSÃO/RE-EMISSÃO DO RECIBO SELECIONADO",
         "&CONFIRMAR CANCELAMENTO DA NOTA SELECIONADA", "A serem emitidas/reemitidas", false, false},
    };
    for (const Caso& c : casos) {
        // The flags go in before the form is built, and each case gets a new form, so no caption
        // is carried over from the case before.
        App::instance().session().Flg_ImpNF = c.impNF;
        App::instance().session().Flg_ECF = c.ecf;
        TFrmOpeNF f;
        // The form lives on the stack; if closing it also deleted it, it would be destroyed twice.
        f.setAttribute(Qt::WA_DeleteOnClose, false);
        EXPECT_EQ(f.windowTitle(), c.titulo);
        EXPECT_EQ(f.GrbTipo->title(), c.grupo);
        EXPECT_EQ(f.BtnConfirma->text(), c.emitir);
        EXPECT_EQ(f.RdbEmitir->text(), c.radio);
        // The form is never shown here, so isVisible() would be false for every child.
        // isVisibleTo() tells whether the group would appear once the form did.
        EXPECT_EQ(f.GrbTipo->isVisibleTo(&f), c.tipos);
        EXPECT_EQ(f.GrbECF->isVisibleTo(&f), c.ecfVisivel);
        f.RdbCancelar->click();
        EXPECT_EQ(f.BtnConfirma->text(), c.cancelar);
        f.RdbCanceladas->click();
        // The list of cancelled documents is for viewing only, so the button goes away instead of
        // changing its caption.
        EXPECT_FALSE(f.BtnConfirma->isVisibleTo(&f));
    }
}

TEST_F(DocumentosTest, ListsTheCCFsDocumentsByModeWithThoseWithoutABulletinByTheirDay)
{
    // A stock exit of the CCF's day, and one of another day.
    sql("INSERT INTO TbNFEmitida (Sgl_Uni, Num_BCX, Cod_CFO, Nom_Dst, Dat_Emi, Flg_Sit, Flg_Rec, Vlr_Prd, Vlr_Ser) VALUES "
        "('CTR', NULL, '5.949', 'ESTOQUE HOJE', current_date, 'N', 'S', 10, 0), "
        "('CTR', NULL, '5.949', 'ESTOQUE ONTEM', current_date - 1, 'N', 'S', 10, 0)");
    TFrmOpeNF f;
    f.setAttribute(Qt::WA_DeleteOnClose, false);
    EXPECT_EQ(f.CbxCCF->count(), 1);
    EXPECT_TRUE(f.CbxCCF->currentText().endsWith(" - ABERTO"));
    // The list is already filled when the form is built. The fixture's document comes through its
    // bulletin and today's stock exit through its date, while yesterday's exit stays out.
    EXPECT_EQ(linhas(f), QStringList({"900///NÃO EMITIDA", "///NÃO EMITIDA"}));
    EXPECT_TRUE(f.BtnConfirma->isEnabled());

    emiteCupom();
    // The coupon was emitted outside this form, so the click is what makes the hub read the list
    // again.
    f.RdbEmitir->click();
    EXPECT_EQ(linhas(f), QStringList({"///NÃO EMITIDA"}));
    f.RdbCancelar->click();
    // Once emitted, the document moves to the list of those that can be cancelled, with its coupon
    // code in the third field and the invoice number still empty.
    EXPECT_EQ(linhas(f), QStringList({"900//" + linhaDoc("Cod_CpmFis") + "/EMITIDA"}));

    // No CCF: nothing listed, nothing to confirm.
    QKeyEvent apaga(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
    // Delete on the combo box clears the chosen CCF.
    QApplication::sendEvent(f.CbxCCF, &apaga);
    EXPECT_EQ(f.DbgNF->rowCount(), 0);
    EXPECT_FALSE(f.BtnConfirma->isEnabled());
}

TEST_F(DocumentosTest, ReEmissionKeepsOrDrawsTheNumberByStatusAndKind)
{
    SessionState& s = App::instance().session();
    s.Flg_ImpNF = "S";
    s.Flg_ECF = "N";
    struct Caso {
        QString sit, escolha, geraNumero;
        int numDoc;
    };
    // A number is kept only when the status matches the kind chosen: GR with a receipt, GN with an
    // invoice. So GR and "Recibo" keep 77 with GeraNumero "N", while GR and "Nota Fiscal" ask for
    // a new number with "S" and 0. Status N draws a new one for either kind.
    const Caso casos[] = {
        {"N", "Recibo", "S", 0},      {"N", "Nota Fiscal", "S", 0}, {"GR", "Nota Fiscal", "S", 0},
        {"GR", "Recibo", "N", 77},    {"GN", "Recibo", "S", 0},     {"GN", "Nota Fiscal", "N", 77},
    };
    TFrmOpeNF f;
    f.setAttribute(Qt::WA_DeleteOnClose, false);
    for (const Caso& c : casos) {
        sql(QStringLiteral("UPDATE TbNFEmitida SET Flg_Sit = '%1', Num_NF = 77 WHERE Cod_NF = %2").arg(c.sit).arg(doc));
        QString geraNumero, tipoDoc, origem;
        // Neither 0 nor 77, so a case in which the emission form never opens fails instead of
        // passing by chance.
        int numDoc = -1;
        // Two dialogs come in turn: the choice of kind is accepted, then the emission form is read
        // and rejected. Nothing is emitted, so the same document serves the next case.
        prompts.onDialog([&](QDialog& d) {
            if (auto* k = qobject_cast<TFrmDlgRecNF*>(&d)) {
                k->CbxTipComprovante->setCurrentText(c.escolha);
                return int(QDialog::Accepted);
            }
            if (auto* e = qobject_cast<TFrmEmiNF*>(&d)) {
                geraNumero = e->GeraNumero;
                numDoc = e->NumDoc;
                tipoDoc = e->TipoDoc;
                origem = e->Origem;
            }
            return int(QDialog::Rejected);
        });
        f.EmiteDocumento(doc, 77, c.sit, db::Money(), db::Money(), "5.933");
        EXPECT_EQ(geraNumero, c.geraNumero) << c.sit.toStdString() << " " << c.escolha.toStdString();
        EXPECT_EQ(numDoc, c.numDoc) << c.sit.toStdString() << " " << c.escolha.toStdString();
        EXPECT_EQ(origem, "OpeRcb");
    }

    // "5.22" and "5.32" are receipts without asking; a CFOP the register lacks is not emitted at all.
    sql("INSERT INTO TbCFO (Cod_CFO, Dsc_CFO, Flg_ICMS, Flg_IPI, Flg_ISS, Flg_EntSai) VALUES ('5.22', 'DEVOLUCAO', 'N', 'N', 'N', 'E')");
    // The names of the dialogs opened show whether the question about the kind was asked.
    QStringList mostrados;
    QString tipo;
    prompts.onDialog([&](QDialog& d) {
        mostrados << d.objectName();
        if (auto* e = qobject_cast<TFrmEmiNF*>(&d))
            tipo = e->TipoDoc + "/" + e->Origem;
        return int(QDialog::Rejected);
    });
    sql(QStringLiteral("UPDATE TbNFEmitida SET Flg_Sit = 'N' WHERE Cod_NF = %1").arg(doc));
    f.EmiteDocumento(doc, 0, "N", db::Money(), db::Money(), "5.22");
    // Only the emission form opened, so the kind was settled by the fiscal code, and the origin
    // changes along with it.
    EXPECT_EQ(mostrados, QStringList({"FrmEmiNF"}));
    EXPECT_EQ(tipo, "RC/DevVlrDiv");
    // Both records are emptied so that the checks below see only what the call with 9.99 brings
    // about.
    mostrados.clear();
    prompts.clear();
    f.EmiteDocumento(doc, 0, "N", db::Money(), db::Money(), "9.99");
    EXPECT_TRUE(mostrados.isEmpty());
    EXPECT_EQ(prompts.texts(), QStringList({"A operação fiscal 9.99 deste documento não está cadastrada. O documento não pode ser emitido."}));
    prompts.onDialog({});
}

TEST_F(DocumentosTest, AnInvoiceCancelledGoesBackToEmitAndIsNumberedAnew)
{
    SessionState& s = App::instance().session();
    s.Flg_ImpNF = "S";
    s.Flg_ECF = "N";
    // The marker stands in the middle of the text, so the check after the cancellation covers what
    // comes before it and after it.
    sql(QStringLiteral("UPDATE TbMovBcx SET Dsc_His = 'RECEBIDO NF No. <NF> REF 12' WHERE Cod_NF = %1").arg(doc));
    sql(QStringLiteral("UPDATE TbNFEmitida SET Nom_Dst = 'MARIA', End_Dst = 'RUA A', Cid_Dst = 'RIO', UF_Dst = 'RJ' WHERE Cod_NF = %1").arg(doc));
    emite(doc, "NF");
    // Kept now because the cancellation clears it from the document; afterwards it is found only
    // in the cancellation record.
    const QString numero = linhaDoc("Num_NF");
    ASSERT_EQ(linhaDoc("Flg_Sit"), "E");
    TFrmOpeNF f;
    f.setAttribute(Qt::WA_DeleteOnClose, false);
    cancelaPeloHub(f);
    // In SQL a null makes the whole concatenation null, hence the coalesce. "N/S/-/true" reads as
    // not emitted, Flg_Rec back to S, no number and no exit date.
    EXPECT_EQ(linhaDoc("Flg_Sit || '/' || Flg_Rec || '/' || coalesce(Num_NF::text, '-') || '/' || (Dat_Sai IS NULL)"), "N/S/-/true");
    // DISTINCT folds the document's movements into one row when they agree. The history must have
    // its marker back, or the next emission would have no place for the new number.
    EXPECT_EQ(um(QStringLiteral("SELECT DISTINCT Dsc_His || '/' || Flg_Rec FROM TbMovBcx WHERE Cod_NF = %1").arg(doc)),
              "RECEBIDO NF No. <NF> REF 12/S");
    EXPECT_EQ(um(QStringLiteral("SELECT Num_NF || '/' || Num_CCF || '/' || Dsc_Jtf || '/' || Flg_NFCCFFec || '/' || "
                                "(Cod_CpmFis IS NULL) FROM TbNFCanceladas WHERE Cod_NF = %1").arg(doc)),
              numero + "/1/ERRO DE DIGITACAO/N/true");
    EXPECT_EQ(um(QStringLiteral("SELECT count(*) FROM TbServicosNFEmi WHERE Cod_NF = %1 AND Num_NF IS NOT NULL").arg(doc)), "0");
    f.RdbCanceladas->click();
    // The document itself is waiting to be emitted again, yet this list still shows it under the
    // number it lost.
    EXPECT_EQ(linhas(f), QStringList({"900/" + numero + "//CANCELADA"}));

    emite(doc, "NF");
    EXPECT_NE(linhaDoc("Num_NF"), numero);
    EXPECT_EQ(linhaDoc("Flg_Sit"), "E");
}

TEST_F(DocumentosTest, OnlyThePrintersLastCouponIsCancelledAndOnlyWhenThePrinterTakesIt)
{
    emiteCupom();
    const QString codigo = linhaDoc("Cod_CpmFis");
    // Another document's coupon printed after it: this one is no longer the last.
    emu->COO += 1;
    // Moving the emulator's counters stands in for another document's coupon, without having to
    // emit one.
    emu->NumeroCupom += 1;
    TFrmOpeNF f;
    f.setAttribute(Qt::WA_DeleteOnClose, false);
    // Marks the end of the command log, so that comandos(antes) returns only what this attempt
    // sent.
    int antes = emu->Comandos.size();
    cancelaPeloHub(f);
    EXPECT_TRUE(prompts.texts().last().startsWith("ATENÇÃO: Este cupom não pode ser cancelado"));
    EXPECT_EQ(linhaDoc("Flg_Sit || '/' || Cod_CpmFis"), "E/" + codigo);
    // The refusal comes before the printer is involved: the cancel command .05 is never sent.
    EXPECT_FALSE(comandos(antes).contains(".05"));

    // The last again, but the printer refuses the cancellation: nothing changes.
    emu->COO -= 1;
    // With both counters back, the document's coupon is again the last one the printer knows.
    emu->NumeroCupom -= 1;
    // The emulator answers .05 with the error text set on the next line. The test relies on this
    // refusal not lasting into the third attempt, which must succeed.
    emu->ErroComando = ".05";
    emu->RespostaErro = ".-0001CANCELAMENTO NAO PERMITIDO}";
    prompts.clear();
    cancelaPeloHub(f);
    EXPECT_TRUE(prompts.texts().last().startsWith("O ECF não cancelou o cupom; nada foi alterado.")) << prompts.texts().join('#').toStdString();
    EXPECT_TRUE(prompts.texts().last().contains("Houve um erro em .-0001CANCELAMENTO NAO PERMITIDO}"));
    // The database may change only after the printer has accepted; otherwise a coupon valid on
    // paper would be recorded as cancelled.
    EXPECT_EQ(linhaDoc("Flg_Sit || '/' || Cod_CpmFis"), "E/" + codigo);
    EXPECT_EQ(um(QStringLiteral("SELECT count(*) FROM TbNFCanceladas WHERE Cod_NF = %1").arg(doc)), "0");

    // Taken: the coupon is cancelled on the printer and in the database.
    antes = emu->Comandos.size();
    prompts.clear();
    cancelaPeloHub(f, "CLIENTE DESISTIU");
    EXPECT_EQ(prompts.texts().last(), "Cancelamento do Cupom Fiscal finalizado.");
    EXPECT_TRUE(comandos(antes).contains(".05"));
    EXPECT_EQ(linhaDoc("Flg_Sit || '/' || coalesce(Cod_CpmFis, '-') || '/' || coalesce(Flg_ECF, '-') || '/' || Flg_Rec"), "N/-/-/S");
    // The record's number is made of the digits in the first nine characters of the coupon code:
    // "0003.0002/001" gives "0003.0002", then 00030002, stored as 30002.
    EXPECT_EQ(um(QStringLiteral("SELECT Num_NF || '/' || Cod_CpmFis || '/' || Dsc_Jtf FROM TbNFCanceladas WHERE Cod_NF = %1").arg(doc)),
              QString::number(SoDigitos(codigo.left(9)).toInt()) + "/" + codigo + "/CLIENTE DESISTIU");
    EXPECT_EQ(um(QStringLiteral("SELECT DISTINCT Dsc_His || '/' || coalesce(Cod_CpmFis, '-') || '/' || Flg_Rec FROM TbMovBcx "
                                "WHERE Cod_NF = %1").arg(doc)),
              "RECEBIMENTO NF No. <NF>/-/S");
}

// A new or replaced printer numbers its coupons from the start again: of two documents under one code, only the
// one emitted later is the printer's last, so the older is never cancelled in its place.
TEST_F(DocumentosTest, OfTwoCouponsUnderOneCodeOnlyTheLaterIsCancelled)
{
    emiteCupom();
    const QString codigo = linhaDoc("Cod_CpmFis");
    // The copy shares code, bulletin and emission date with the original but left a day earlier.
    // It is inserted later, so the order of the keys contradicts the order of emission and only
    // Dat_Sai tells which coupon is the last.
    sql(QStringLiteral("INSERT INTO TbNFEmitida (Sgl_Uni, Num_BCX, Cod_CFO, Cod_CpmFis, Flg_Sit, Flg_Rec, Dat_Emi, Dat_Sai) "
                       "SELECT Sgl_Uni, Num_BCX, Cod_CFO, Cod_CpmFis, 'E', 'N', Dat_Emi, Dat_Sai - interval '1 day' "
                       "FROM TbNFEmitida WHERE Cod_NF = %1").arg(doc));
    const QString antigo = um(QStringLiteral("SELECT max(Cod_NF) FROM TbNFEmitida"));
    TFrmOpeNF f;
    f.setAttribute(Qt::WA_DeleteOnClose, false);
    f.RdbCancelar->click();
    ASSERT_EQ(f.DbgNF->item(0, 2)->text(), codigo);
    // The helper cancels the hub's current row, so the test first makes sure that the older
    // document heads the list. Its Cod_NF is held in the first cell's user data.
    ASSERT_EQ(f.DbgNF->item(0, 0)->data(Qt::UserRole).toString(), antigo);
    const int antes = emu->Comandos.size();
    cancelaPeloHub(f);
    EXPECT_TRUE(prompts.texts().last().startsWith("ATENÇÃO: Este cupom não pode ser cancelado")) << prompts.texts().join('#').toStdString();
    EXPECT_FALSE(comandos(antes).contains(".05"));
    // Both documents must stay emitted under their code: neither the older one nor its twin is
    // touched.
    EXPECT_EQ(um("SELECT string_agg(Flg_Sit || '/' || Cod_CpmFis, ',') FROM TbNFEmitida WHERE Cod_CpmFis IS NOT NULL"),
              "E/" + codigo + ",E/" + codigo);
}

TEST_F(DocumentosTest, CancellingNeedsTheDocumentsRight)
{
    emiteCupom();
    const QString usuario = criaUsuario("semdoc", "abc123", {"MitOpeCxa"});
    // The calls run on this user's own connection and bypass the hub, so it is the server that has
    // to refuse them.
    db::Connection& c = sessao(usuario);
    EXPECT_EQ(falha(c, QStringLiteral("SELECT SpCancelaCupom(%1, '%2', 'X')").arg(doc).arg(linhaDoc("Cod_CpmFis"))),
              "Usuário sem permissão para cancelar documentos fiscais.");
    EXPECT_EQ(falha(c, QStringLiteral("SELECT SpCancelaNF(%1, 'X')").arg(doc)), "Usuário sem permissão para cancelar documentos fiscais.");
    // Writing the cancellation record directly must fail as well. falha gives an empty string on
    // success, so any error text will do here.
    EXPECT_NE(falha(c, QStringLiteral("INSERT INTO TbNFCanceladas (Cod_NF) VALUES (%1)").arg(doc)), "");
    EXPECT_EQ(linhaDoc("Flg_Sit"), "E");
    EXPECT_EQ(um(QStringLiteral("SELECT count(*) FROM TbNFCanceladas WHERE Cod_NF = %1").arg(doc)), "0");
}

// The server keeps each printer's last coupon: a caller that hands the document's own code as the printer's last
// cancels nothing but that coupon, and after it none of the printer's earlier ones.
TEST_F(DocumentosTest, OnlyTheLastCouponThePrinterEmittedIsCancelledWhateverCodeTheCallerSends)
{
    emiteCupom();
    const QString anterior = linhaDoc("Cod_CpmFis");
    // The last three characters identify the printer: "001" in "0003.0002/001".
    const QString ecf = anterior.right(3);
    // Another document emitted afterwards as a coupon on the same printer, and one on another printer.
    const QString ultimo = "0999.0999/" + ecf;
    // Both rows leave a minute after the original. The descending order inserts 0999 before 0998,
    // so the newest row belongs to the other printer and must not count as this printer's last.
    sql(QStringLiteral("INSERT INTO TbNFEmitida (Sgl_Uni, Num_BCX, Cod_CFO, Cod_CpmFis, Flg_Sit, Flg_Rec, Dat_Emi, Dat_Sai) "
                       "SELECT Sgl_Uni, Num_BCX, Cod_CFO, v.c, 'E', 'N', Dat_Emi, Dat_Sai + interval '1 minute' "
                       "FROM TbNFEmitida, (VALUES ('%2'), ('0998.0998/777')) v(c) WHERE Cod_NF = %1 ORDER BY v.c DESC")
            .arg(doc).arg(ultimo));
    const QString seguinte = um(QStringLiteral("SELECT Cod_NF FROM TbNFEmitida WHERE Cod_CpmFis = '%1'").arg(ultimo));
    const QString outraECF = um("SELECT Cod_NF FROM TbNFEmitida WHERE Cod_CpmFis = '0998.0998/777'");
    // This user holds the documents right, so the refusals below come from the rule on the last
    // coupon and not from permissions.
    db::Connection& c = sessao(criaUsuario("docs", "abc123", {"MitOpeNF"}));
    const QString recusa = "ATENÇÃO: Este cupom não pode ser cancelado";
    const QString cancela = QStringLiteral("SELECT SpCancelaCupom(%1, '%2', 'X')");

    // The code sent is the document's own, but the server knows of a later coupon on the same
    // printer.
    EXPECT_TRUE(falha(c, cancela.arg(doc).arg(anterior)).startsWith(recusa));
    // Here the document is the last one, but the code sent belongs to another coupon.
    EXPECT_TRUE(falha(c, cancela.arg(seguinte).arg(anterior)).startsWith(recusa));
    EXPECT_EQ(falha(c, cancela.arg(seguinte).arg(ultimo)), "");
    // Cancelling the last coupon does not promote the one before it, which stays refused.
    EXPECT_TRUE(falha(c, cancela.arg(doc).arg(anterior)).startsWith(recusa));
    // A second cancellation of the same document fails with another message, as it no longer
    // carries the coupon code sent.
    EXPECT_TRUE(falha(c, cancela.arg(seguinte).arg(ultimo)).startsWith("O número do cupom à cancelar está inconsistente"));
    // The last coupon is kept per printer, so the cancellation on the first one does not affect
    // this one.
    EXPECT_EQ(falha(c, cancela.arg(outraECF).arg("0998.0998/777")), "");
    EXPECT_EQ(linhaDoc("Flg_Sit || '/' || Cod_CpmFis"), "E/" + anterior);

    // A coupon emitted after a cancellation is the printer's last again.
    sql(QStringLiteral("UPDATE TbNFEmitida SET Flg_Sit = 'E', Cod_CpmFis = '1000.1000/%2', Dat_Sai = localtimestamp(0) + "
                       "interval '2 minutes' WHERE Cod_NF = %1").arg(seguinte, ecf));
    // The later exit time and the new code make this the printer's last coupon, so the earlier
    // cancellation no longer stands in the way.
    EXPECT_EQ(falha(c, cancela.arg(seguinte).arg("1000.1000/" + ecf)), "");
}
