// Emitting receipts and invoices: the kinds offered, numbering and marking in one transaction, the printer
// dialog, and what the pages hold (item lines, continuation sheets, copies, field positions).
#include "tests/fiscal/EmissaoFixture.h"

#include "cashdesk/TFrmImpBCX.h"
#include "fiscal/PosicoesNF.h"
#include "fiscal/QryEmiNF.h"
#include "fiscal/TFrmDlgRecNF.h"
#include "fiscal/TFrmOpeNF.h"
#include "platform/settings/Settings.h"
#include "tests/support/PaginaLegivel.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QLineEdit>
#include <QTableWidget>

namespace {

struct CasoTipos {
    QString ecf, impNF, produtos, servicos, entSai, oferecidos;
};

QString todos(const report::PageModel& m)
{
    QStringList t;
    for (const report::Page& p : m.pages)
        t << p.texts().join('|');
    return t.join(" #\n");
}

const report::Item* comTexto(const report::Page& p, const QString& inicio)
{
    for (const report::Item& i : p.items)
        if (i.kind == report::ItemKind::Text && i.text.startsWith(inicio))
            return &i;
    return nullptr;
}

}  // namespace

TEST_F(EmissaoTest, TheKindDialogOffersWhatTheBranchMayIssue)
{
    const CasoTipos casos[] = {
        {"N", "S", "0", "0", "", "Nota Fiscal|Recibo"},
        {"N", "N", "0", "0", "", "Recibo"},
        {"PS", "S", "0", "0", "", "Cupom Fiscal|Recibo"},  // a fiscal printer never offers the invoice
        {"SP", "N", "0", "0", "", "Cupom Fiscal|Recibo"},
        {"SP", "N", "10.00", "10.00", "E", "Recibo"},       // an incoming document is never a coupon
        {"P", "N", "0", "10.00", "", "Recibo"},
        {"P", "N", "5.00", "0", "", "Cupom Fiscal|Recibo"},
        {"S", "N", "0", "10.00", "", "Cupom Fiscal|Recibo"},
        {"S", "N", "5.00", "0", "", "Recibo"},
    };
    SessionState& s = App::instance().session();
    for (const CasoTipos& c : casos) {
        s.Flg_ECF = c.ecf;
        s.Flg_ImpNF = c.impNF;
        TFrmDlgRecNF dlg;
        dlg.TotProdutos = db::Money::parse(c.produtos);
        dlg.TotServicos = db::Money::parse(c.servicos);
        dlg.EntSai = c.entSai;
        dlg.PreencheTipos();
        QStringList combo;
        for (int i = 0; i < dlg.CbxTipComprovante->count(); ++i)
            combo << dlg.CbxTipComprovante->itemText(i);
        EXPECT_EQ(combo.join('|'), c.oferecidos) << c.ecf.toStdString() << " " << c.impNF.toStdString();
        EXPECT_EQ(dlg.CbxTipComprovante->currentIndex(), 0);
    }
}

TEST_F(EmissaoTest, TheServiceGivesTheChosenKindAndReceiptsWithoutADialogWhenNothingElseIsAllowed)
{
    QStringList mostrados;
    QString escolha;
    prompts.onDialog([&](QDialog& d) {
        mostrados << d.objectName();
        auto* dlg = qobject_cast<TFrmDlgRecNF*>(&d);
        if (!dlg || escolha.isEmpty())
            return int(QDialog::Rejected);
        dlg->CbxTipComprovante->setCurrentText(escolha);
        return int(QDialog::Accepted);
    });
    ServicoEmissao& s = ServicoEmissao::instance();
    EXPECT_EQ(s.EscolheTipoDoc(nullptr, {}), "RC");
    EXPECT_TRUE(mostrados.isEmpty());

    App::instance().session().Flg_ImpNF = "S";
    escolha = "Nota Fiscal";
    EXPECT_EQ(s.EscolheTipoDoc(nullptr, {}), "NF");
    escolha = "Recibo";
    EXPECT_EQ(s.EscolheTipoDoc(nullptr, {}), "RC");
    escolha.clear();
    EXPECT_EQ(s.EscolheTipoDoc(nullptr, {}), "");
    EXPECT_EQ(mostrados, QStringList(3, "FrmDlgRecNF"));
}

// A receipt of the cash desk takes the next receipt number and fills "<REC>"; the row and the movements keep
// waiting for the invoice's marks. The fee document of the same booking gets the following number.
TEST_F(EmissaoTest, AReceiptIsNumberedFromTheReceiptSeries)
{
    const QStringList docs = recebe({{1, "0"}, {2, "5.00"}}, {{3, 2}});
    ASSERT_EQ(docs.size(), 2);
    sql(QStringLiteral("UPDATE TbNFEmitida SET CEP_Dst = NULL WHERE Cod_NF = %1").arg(docs[1]));
    const report::PageModel paginas = emite(docs[0].toInt(), "RC");
    emite(docs[1].toInt(), "RC");
    EXPECT_EQ(um("SELECT string_agg(Num_NF || ' ' || Flg_Sit || ' ' || Flg_Rec || ' ' || Nom_Dst || ' ' || UF_Dst || ' ' || "
                 "coalesce(CEP_Dst, '-'), ', ' ORDER BY Cod_NF) FROM TbNFEmitida"),
              "1 GR S ANA DA SILVA RJ 24000-000, 2 GR S ANA DA SILVA RJ -");
    EXPECT_EQ(um("SELECT string_agg(Dsc_His || ' ' || coalesce(Num_NF::text, '-'), ', ' ORDER BY Num_Aut) FROM TbMovBcx"),
              "RECEBIDO <NF>  1  -, RECEBIDO <NF>  1  -, RECEBIDO <NF>  2  -");

    ASSERT_EQ(paginas.pages.size(), 1);
    const QString texto = todos(paginas);
    for (const char* esperado : {"Nº do Recibo|1|", "Mensalidade Turma ADU1.1 Parcela 1/4  |250,00",
                                 "Mensalidade Turma ADU1.1 Parcela 2/4  |250,00|Multa por atraso no pagamento|5,00",
                                 "Valor total recebido 505,00", "1ª Via Aluno / 2ª Via Caixa",
                                 "  Referente aluno(a) : MARIA DA SILVA"})
        EXPECT_TRUE(texto.contains(QString::fromUtf8(esperado))) << esperado << "\n" << texto.toStdString();
}

// OPERAR RECIBOS emits a receipt of a thousand and more: the row shows "1.020,60", the emission takes the amounts
// the list read from the server, and the paper carries the whole figure.
TEST_F(EmissaoTest, OperarRecibosEmitsAReceiptOfAThousandAndMore)
{
    const QStringList docs = recebe({{1, "0"}, {2, "0"}, {3, "0"}, {4, "20.60"}});
    ASSERT_EQ(docs.size(), 1);
    TFrmOpeNF f;
    f.setAttribute(Qt::WA_DeleteOnClose, false);
    ASSERT_EQ(f.windowTitle(), "OPERAR RECIBOS");
    ASSERT_EQ(f.DbgNF->rowCount(), 1);
    EXPECT_EQ(f.DbgNF->item(0, 6)->text(), "1.020,60");
    f.DbgNF->selectRow(0);
    const report::PageModel paginas = conduz(Impressao{}, [&] { f.BtnConfirma->click(); });
    EXPECT_EQ(um(QStringLiteral("SELECT Num_NF || ' ' || Flg_Sit || ' ' || Vlr_Ser FROM TbNFEmitida WHERE Cod_NF = %1").arg(docs[0])),
              "1 GR 1020.60");
    const QString texto = todos(paginas);
    EXPECT_TRUE(texto.contains("Valor total recebido 1.020,60")) << texto.toStdString();
}

// A history names its document by either placeholder: the number of the document it gets fills the placeholder
// of its kind, else the other, so that no placeholder is left and the printed bulletin shows the number.
TEST_F(EmissaoTest, TheNumberFillsWhicheverPlaceholderTheHistoryHolds)
{
    App::instance().session().Flg_ImpNF = "S";
    sql("UPDATE TbOpeCaixa SET Dsc_His = 'RECEBIMENTO DE MENSALIDADE NF No. <NF>' WHERE Tip_Ope = 'RM'");
    sql("UPDATE TbOpeCaixa SET Dsc_His = 'RECEBIMENTO DE TAXAS REC <REC>' WHERE Tip_Ope = 'RT'");
    const QStringList docs = recebe({{1, "0"}}, {{3, 1}});
    ASSERT_EQ(docs.size(), 2);
    emite(docs[0].toInt(), "RC");
    emite(docs[1].toInt(), "NF");
    EXPECT_EQ(um("SELECT string_agg(Dsc_His, ', ' ORDER BY Num_Aut) FROM TbMovBcx"),
              "RECEBIMENTO DE MENSALIDADE NF No.  1 , RECEBIMENTO DE TAXAS REC  1 ");
    const QString impresso = todos(TFrmImpBCX{}.Monta(900, true, false));
    EXPECT_TRUE(impresso.contains("RECEBIMENTO DE MENSALIDADE NF No.  1")) << impresso.toStdString();
    EXPECT_FALSE(impresso.contains("<NF>") || impresso.contains("<REC>")) << impresso.toStdString();
}

// An invoice takes the invoice series, apart from the receipts', and is marked emitted with its number in the
// movements in the same transaction; a closed CCF is noted. Emitting it again is refused and prints nothing.
TEST_F(EmissaoTest, AnInvoiceRewritesTheRowAndTheHistories)
{
    App::instance().session().Flg_ImpNF = "S";
    const QStringList docs = recebe({{1, "0"}}, {{3, 1}});
    ASSERT_EQ(docs.size(), 2);
    emite(docs[1].toInt(), "RC");
    sql("UPDATE TbCCF SET Flg_Sta = 'F'");
    EXPECT_FALSE(emite(docs[0].toInt(), "NF").isEmpty());

    EXPECT_EQ(um(QStringLiteral("SELECT Num_NF || ' ' || Flg_Sit || ' ' || Flg_Rec || ' ' || Flg_NFCCFFec || ' ' || "
                                "(Dat_Sai IS NOT NULL) || ' ' || Nom_Dst FROM TbNFEmitida WHERE Cod_NF = %1")
                     .arg(docs[0])),
              "1 E N S true ANA DA SILVA");
    EXPECT_EQ(um(QStringLiteral("SELECT string_agg(Dsc_His || ' ' || Num_NF || ' ' || Flg_Rec, ', ' ORDER BY Num_Aut) "
                                "FROM TbMovBcx WHERE Cod_NF = %1")
                     .arg(docs[0])),
              "RECEBIDO  1  <REC> 1 N");

    prompts.clear();
    EXPECT_TRUE(emite(docs[0].toInt(), "NF").isEmpty());
    EXPECT_TRUE(prompts.texts().contains("Atenção: esta NF já foi emitida.")) << prompts.texts().join('\n').toStdString();
    EXPECT_EQ(um("SELECT count(*) FROM TbNFEmitida WHERE Num_NF = 1 AND Flg_Sit = 'E'"), "1");
}

TEST_F(EmissaoTest, ACancelledPrinterDialogNumbersAndPrintsNothing)
{
    App::instance().session().Flg_ImpNF = "S";
    const QStringList docs = recebe({{1, "0"}});
    ASSERT_EQ(docs.size(), 1);
    for (const char* tipo : {"RC", "NF"}) {
        Impressao cancela;
        cancela.confirma = false;
        EXPECT_TRUE(emite(docs[0].toInt(), tipo, cancela).isEmpty());
        EXPECT_EQ(dialogos, QStringList({"FrmEmiNF", "FrmPIEmiNF"}));
    }
    EXPECT_EQ(um("SELECT coalesce(Num_NF::text, '-') || ' ' || Flg_Sit || ' ' || Flg_Rec FROM TbNFEmitida"), "- N S");
    EXPECT_EQ(um("SELECT count(*) FROM TbCtrSequencia WHERE Nom_Seq IN ('NUM_NF', 'NUM_REC')"), "0");
    EXPECT_EQ(um("SELECT string_agg(Dsc_His, ', ') FROM TbMovBcx"), "RECEBIDO <NF> <REC>");
}

// Every receipt shows at least eight item lines, blank ones making up the rest.
TEST_F(EmissaoTest, AReceiptHasAtLeastEightItemLines)
{
    const struct {
        QList<QPair<int, QString>> parcelas;
        int linhas;
    } casos[] = {{{{1, "0"}}, 1}, {{{2, "1.00"}, {3, "1.00"}, {4, "1.00"}}, 6}};
    for (const auto& c : casos) {
        const QStringList docs = recebe(c.parcelas);
        ASSERT_EQ(docs.size(), 1);
        const report::PageModel uma = emite(docs[0].toInt(), "RC");
        ASSERT_EQ(uma.pages.size(), 1);
        const report::Item* titulo = comTexto(uma.pages[0], " Descrição do serviço");
        const report::Item* resumo = comTexto(uma.pages[0], "Data da emissão");
        ASSERT_TRUE(titulo && resumo);
        EXPECT_EQ(uma.pages[0].texts(report::BandKind::Detail).filter(QRegularExpression("Parcela|Multa")).size(), c.linhas);
        // The titles' line, eight item lines, then the summary's rule.
        EXPECT_DOUBLE_EQ(resumo->rect.top() - titulo->rect.top(), 9 * 5.0 + 3) << c.linhas;
    }
}

// A receipt prints once per copy, 1 to 10; an invoice once.
TEST_F(EmissaoTest, AReceiptPrintsOneSetOfPagesPerCopy)
{
    const QStringList docs = recebe({{1, "0"}});
    ASSERT_EQ(docs.size(), 1);
    for (int copias : {1, 3, 10}) {
        Impressao imp;
        imp.copias = copias;
        sql(QStringLiteral("UPDATE TbNFEmitida SET Flg_Sit = 'N', Num_NF = NULL WHERE Cod_NF = %1").arg(docs[0]));
        const report::PageModel vias = emite(docs[0].toInt(), "RC", imp);
        ASSERT_EQ(vias.pages.size(), copias);
        for (const report::Page& p : vias.pages)
            EXPECT_EQ(p.texts(), vias.pages[0].texts());
    }
    TFrmPIEmiNF dialogo(nullptr, "RC");
    dialogo.SpnCopias->setValue(11);
    EXPECT_EQ(dialogo.Copias(), 10);
    TFrmPIEmiNF nota(nullptr, "NF");
    nota.SpnCopias->setValue(5);
    EXPECT_EQ(nota.Copias(), 1);
}

// Sheets of service lines: an item and its fine always share a sheet, however the limit falls.
TEST(FolhasNF, AnItemIsNeverPartedFromItsFine)
{
    struct Caso {
        QList<int> linhas;
        int maximo;
        QString folhas;
    } casos[] = {
        {{1, 2, 2, 3}, 2, "0-1 1-2 2-3"},
        {{1, 2, 2, 3}, 3, "0-2 2-3"},
        {{1, 1, 2}, 1, "0-1 1-2"},  // one line a sheet: the item still keeps its fine
        {{1, 2, 3}, 0, "0-3"},
        {{}, 2, "0--1"},
    };
    for (const Caso& c : casos) {
        QStringList folhas;
        LimitesFolha f = QryEmiNF::PrimeiraFolha(c.linhas, {}, c.maximo, 0);
        for (;;) {
            folhas << QStringLiteral("%1-%2").arg(f.TotalItensAnt).arg(f.TotalItens);
            if (!QryEmiNF::HaMais(c.linhas, {}, f))
                break;
            f = QryEmiNF::ProximaFolha(c.linhas, {}, f, c.maximo, 0);
        }
        EXPECT_EQ(folhas.join(' '), c.folhas) << c.maximo;
    }
    LimitesFolha p = QryEmiNF::PrimeiraFolha({}, {"A1", "B2", "C3"}, 0, 2);
    EXPECT_EQ(p.UltimoProduto, "B2");
    p = QryEmiNF::ProximaFolha({}, {"A1", "B2", "C3"}, p, 0, 2);
    EXPECT_EQ(p.UltPrdNfAnt + ">" + p.UltimoProduto, "B2>C3");
    EXPECT_FALSE(QryEmiNF::HaMais({}, {"A1", "B2", "C3"}, p));
}

// An invoice beyond the branch's service lines a sheet continues on further sheets: every sheet but the last
// says so instead of the totals, and the fine stays with its instalment.
TEST_F(EmissaoTest, ALongInvoiceContinuesOnFurtherSheets)
{
    SessionState& s = App::instance().session();
    s.Flg_ImpNF = "S";
    s.Num_MaxIteSerSai = 2;
    s.RegEspecial = "REGIME ESPECIAL";
    const QStringList docs = recebe({{1, "0"}, {2, "5.00"}, {3, "0"}});
    ASSERT_EQ(docs.size(), 1);
    const report::PageModel nota = emite(docs[0].toInt(), "NF");
    ASSERT_EQ(nota.pages.size(), 3) << todos(nota).toStdString();
    const QString continua = QStringLiteral("CONTINUA NO PRÓXIMO FORMULÁRIO");
    const QStringList p1 = nota.pages[0].texts(), p2 = nota.pages[1].texts(), p3 = nota.pages[2].texts();
    EXPECT_TRUE(p1.contains(continua) && p2.contains(continua) && !p3.contains(continua));
    EXPECT_EQ(p1.filter("Parcela").join('|'), "Mensalidade Turma ADU1.1 Parcela 1/4  ");
    EXPECT_EQ(p2.filter(QRegularExpression("Parcela|Multa")).join('|'),
              "Mensalidade Turma ADU1.1 Parcela 2/4  |Multa por atraso no pagamento");
    EXPECT_EQ(p3.filter("Parcela").join('|'), "Mensalidade Turma ADU1.1 Parcela 3/4  ");
    EXPECT_FALSE(p1.contains("755,00"));
    EXPECT_TRUE(p3.contains("755,00"));
    EXPECT_TRUE(p3.contains("SERVIÇO ISENTO"));
    for (const QStringList& p : {p1, p2, p3})
        EXPECT_TRUE(p.contains("REGIME ESPECIAL"));
}

// The branch places the invoice's fields; the printer's offset moves them all.
TEST_F(EmissaoTest, InvoiceFieldsStandWhereTheBranchAndThePrinterPutThem)
{
    App::instance().session().Flg_ImpNF = "S";
    sql("INSERT INTO TbPosCamposNF (Sgl_Uni, Nom_Cmp, Pos_Esq, Pos_Top) VALUES ('CTR', 'Nom_Dst', 100, 20)");
    settings::machineSettings()->setValue("ImpressoraNF/" + TFrmPIEmiNF::Visualizar + "/DeslocEsq", 2.5);
    settings::machineSettings()->setValue("ImpressoraNF/" + TFrmPIEmiNF::Visualizar + "/DeslocTop", -1);
    const QStringList docs = recebe({{1, "0"}});
    const report::PageModel nota = emite(docs.value(0).toInt(), "NF");
    ASSERT_EQ(nota.pages.size(), 1);
    const report::Item* nome = nota.pages[0].find("ANA DA SILVA");
    ASSERT_TRUE(nome);
    EXPECT_EQ(nome->rect.topLeft(), QPointF(102.5, 19));
    const report::Item* data = comTexto(nota.pages[0], QDate::currentDate().toString("dd/MM/yyyy"));
    ASSERT_TRUE(data);
    const QPointF padrao = PosicoesNF::Padroes().value("Dat_Emi");
    EXPECT_EQ(data->rect.topLeft(), padrao + QPointF(2.5, -1));
}

// A failure while the number is drawn rolls the numbering back: the document keeps waiting, unnumbered, and
// nothing is printed.
TEST_F(EmissaoTest, AFailureInTheNumberingLeavesTheDocumentUnnumbered)
{
    App::instance().session().Flg_ImpNF = "S";
    const QStringList docs = recebe({{1, "0"}});
    ASSERT_EQ(docs.size(), 1);
    sql("REVOKE EXECUTE ON FUNCTION SpGeraNF(integer, varchar, varchar, varchar, varchar, varchar, varchar, varchar, "
        "varchar, varchar, varchar, varchar) FROM PUBLIC, \"Usuarios\"");
    EXPECT_TRUE(emite(docs[0].toInt(), "NF").isEmpty());
    EXPECT_EQ(prompts.shown().last().icon, ui::Icon::Error);
    EXPECT_EQ(um("SELECT coalesce(Num_NF::text, '-') || ' ' || Flg_Sit || ' ' || Flg_Rec FROM TbNFEmitida"), "- N S");
    EXPECT_EQ(um("SELECT count(*) FROM TbCtrSequencia WHERE Nom_Seq = 'NUM_NF'"), "0");
}

// An invoice is marked emitted only once printed: one the file did not take, or whose marking failed, stays
// numbered among the documents to emit, and its re-emission prints it under the same number and marks it.
TEST_F(EmissaoTest, ADocumentNotPrintedStaysToBeEmittedUnderItsNumber)
{
    App::instance().session().Flg_ImpNF = "S";
    const QStringList docs = recebe({{1, "0"}});
    ASSERT_EQ(docs.size(), 1);
    const int codNF = docs[0].toInt();
    const auto estado = [this] {
        return um("SELECT Num_NF || ' ' || Flg_Sit || ' ' || Flg_Rec || ' ' || "
                  "(Flg_Sit LIKE 'G%' OR Flg_Sit LIKE 'N%') FROM TbNFEmitida");
    };
    // The documents folder cannot be made: under a plain file.
    QTemporaryDir raiz;
    QFile arquivoComum(raiz.filePath("comum"));
    ASSERT_TRUE(arquivoComum.open(QIODevice::WriteOnly));
    arquivoComum.close();
    const auto pastaDocumentos = [](const QString& pasta) {
        QFile dirs(qEnvironmentVariable("XDG_CONFIG_HOME") + "/user-dirs.dirs");
        ASSERT_TRUE(QDir().mkpath(QFileInfo(dirs).path()) && dirs.open(QIODevice::WriteOnly));
        dirs.write(("XDG_DOCUMENTS_DIR=\"" + pasta + "\"\n").toUtf8());
    };
    pastaDocumentos(raiz.filePath("comum/Documentos"));
    Impressao pdf;
    pdf.destino = TFrmPIEmiNF::ArquivoPDF;
    prompts.clear();
    emite(codNF, "NF", pdf);
    EXPECT_EQ(prompts.shown().last().icon, ui::Icon::Error);
    const QString falha = prompts.texts().last();
    EXPECT_TRUE(falha.startsWith("O arquivo Documentos/Nota Fiscal 1.pdf não foi gravado: "))
        << falha.toStdString();
    EXPECT_TRUE(falha.contains("não pôde ser criada")) << falha.toStdString();
    EXPECT_FALSE(prompts.texts().contains("Impressora com problema, tente novamente."));
    EXPECT_EQ(estado(), "1 GN S true");
    EXPECT_EQ(um("SELECT string_agg(Dsc_His, ', ') FROM TbMovBcx"), "RECEBIDO <NF> <REC>");

    // As the documents of the CCF emit a numbered invoice again.
    const auto reemite = [&](const Impressao& imp) {
        TFrmEmiNF f(nullptr, codNF);
        f.Origem = "OpeRcb";
        f.TipoDoc = "NF";
        f.GeraNumero = "N";
        f.NumDoc = 1;
        return conduz(imp, [&] { f.Emite(); });
    };
    // Printed, but the marking refused: still to be emitted, the number kept.
    sql("REVOKE EXECUTE ON FUNCTION SpEmiteNF(integer, varchar) FROM PUBLIC, \"Usuarios\"");
    QTemporaryDir documentos;
    pastaDocumentos(documentos.path());
    EXPECT_FALSE(reemite(Impressao{}).isEmpty());
    EXPECT_EQ(prompts.shown().last().icon, ui::Icon::Error);
    EXPECT_EQ(estado(), "1 GN S true");

    // Printed and marked: the same number.
    sql("GRANT EXECUTE ON FUNCTION SpEmiteNF(integer, varchar) TO \"Usuarios\"");
    EXPECT_FALSE(reemite(pdf).isEmpty());
    EXPECT_TRUE(QFile::exists(documentos.filePath("Nota Fiscal 1.pdf")));
    EXPECT_EQ(estado(), "1 E N false");
    EXPECT_EQ(um("SELECT string_agg(Dsc_His, ', ') FROM TbMovBcx"), "RECEBIDO  1  <REC>");
    EXPECT_EQ(um("SELECT Num_Seq FROM TbCtrSequencia WHERE Nom_Seq = 'NUM_NF'"), "1");
}

// An invoice proposes the addressee of the student's previous document; the student's first one shows its own.
TEST_F(EmissaoTest, AnInvoiceProposesTheStudentsPreviousAddressee)
{
    App::instance().session().Flg_ImpNF = "S";
    const QStringList primeiro = recebe({{1, "0"}});
    ASSERT_EQ(primeiro.size(), 1);
    sql("UPDATE TbNFEmitida SET Dat_Cri = Dat_Cri - interval '1 day'");
    QString endereco;
    prompts.onDialog([&](QDialog& d) {
        if (auto* emi = qobject_cast<TFrmEmiNF*>(&d)) {
            endereco = emi->EdtEnd_Dst->text();
            emi->EdtEnd_Dst->setText("AV. NOVA, 100");
            emi->BtnConfirma->click();
            return int(QDialog::Accepted);
        }
        if (auto* pi = qobject_cast<TFrmPIEmiNF*>(&d)) {
            pi->LbxImpressoras->setCurrentItem(pi->LbxImpressoras->findItems(TFrmPIEmiNF::Visualizar, Qt::MatchExactly).value(0));
            return int(QDialog::Accepted);
        }
        return int(QDialog::Rejected);
    });
    ServicoEmissao::instance().Emite(nullptr, primeiro[0].toInt(), "OpeRcb", "NF", {});
    EXPECT_EQ(endereco, "RUA A, 1");

    const QStringList segundo = recebe({{2, "0"}});
    ASSERT_EQ(segundo.size(), 1);
    ServicoEmissao::instance().Emite(nullptr, segundo[0].toInt(), "OpeRcb", "NF", {});
    EXPECT_EQ(endereco, "AV. NOVA, 100");
    EXPECT_EQ(um("SELECT string_agg(Num_NF || ' ' || End_Dst, ', ' ORDER BY Cod_NF) FROM TbNFEmitida"),
              "1 AV. NOVA, 100, 2 AV. NOVA, 100");
}

// The remarks under a receipt's items: the class details on the first instalment, the scholarships, the package
// remark once per instalment of a class without scholarship; a settlement's receipt marks each instalment as a
// part and carries none of them.
TEST_F(EmissaoTest, AReceiptsRemarksFollowTheClassTheScholarshipsAndThePackage)
{
    sql("UPDATE TbTurmas SET Flg_DiaAul = '246', Hor_Ini = '08:00', Hor_Fim = '09:30', Dat_PriAul = '2026-08-03' "
        "WHERE Num_Per = '2026/3' AND Cod_Cur = 1 AND Num_Niv = 1 AND Num_Tur = 1");
    sql("INSERT INTO TbPacMat (Cod_Pac, Num_Per, Cod_Cur, Num_Niv, Num_Tur, Cod_Alu, Cod_Grp, Dat_VigIni, Pla_Pgto) VALUES "
        "(7, '2026/3', 1, 1, 1, 10, 1, current_date, 4)");
    const QStringList docs = recebe({{1, "0"}, {2, "0"}});
    ASSERT_EQ(docs.size(), 1);
    const QString pacote = "OBS.: ESTA MATRÍCULA FAZ PARTE DE UM PACOTE DE MATRÍCULAS.";

    QStringList resumo = emite(docs[0].toInt(), "RC").pages.value(0).texts(report::BandKind::Summary);
    EXPECT_TRUE(resumo.contains("Dias de Aula: SEG/QUA/SEX Horário: 08:00 / 09:30 Início : 03/08/2026"))
        << resumo.join('\n').toStdString();
    EXPECT_TRUE(resumo.contains("  Após o vencimento, há incidência de multa de 2,00%."));
    EXPECT_EQ(resumo.mid(resumo.indexOf(pacote)), QStringList({pacote, " ", pacote}));

    sql("INSERT INTO TbTipBolsa (Num_Per, Cod_TipBol, Nom_Cam) VALUES ('2026/3', 1, 'BOLSA MÉRITO')");
    sql("INSERT INTO TbFCB (Num_Per, Cod_Cur, Num_Niv, Num_Tur, Cod_Alu, Cod_TipBol, Per_FCB) VALUES "
        "('2026/3', 1, 1, 1, 10, 1, 20)");
    sql(QStringLiteral("UPDATE TbNFEmitida SET Flg_Sit = 'N', Num_NF = NULL WHERE Cod_NF = %1").arg(docs[0]));
    resumo = emite(docs[0].toInt(), "RC").pages.value(0).texts(report::BandKind::Summary);
    EXPECT_TRUE(resumo.contains("DESCONTO PROMOCIONAL NA TURMA ADU1.1: ")) << resumo.join('\n').toStdString();
    EXPECT_TRUE(resumo.contains("  20,00% - BOLSA MÉRITO"));
    EXPECT_FALSE(resumo.contains(pacote));

    sql(QStringLiteral("UPDATE TbNFEmitida SET Flg_Sit = 'N', Num_NF = NULL WHERE Cod_NF = %1").arg(docs[0]));
    const report::Page liq = emite(docs[0].toInt(), "RC", Impressao{}, "LiqSaldo").pages.value(0);
    EXPECT_EQ(liq.texts().filter("Parcela").join('|'),
              "Mensalidade Turma ADU1.1 Parcela 1/4  (PARTE)|Mensalidade Turma ADU1.1 Parcela 2/4  (PARTE)");
    EXPECT_TRUE(liq.texts().filter(QRegularExpression("Dias de Aula|DESCONTO|PACOTE")).isEmpty());
    EXPECT_EQ(um(QStringLiteral("SELECT Flg_Rec FROM TbNFEmitida WHERE Cod_NF = %1").arg(docs[0])), "S");
}

// A branch that issues no invoices prints nothing for "NF": without a fiscal printer, and with one while the
// coupon route is not there.
TEST_F(EmissaoTest, AnInvoiceOfABranchWithoutInvoicesPrintsNothing)
{
    const QStringList docs = recebe({{1, "0"}});
    ASSERT_EQ(docs.size(), 1);
    for (const char* ecf : {"N", "S"}) {
        App::instance().session().Flg_ECF = ecf;
        EXPECT_TRUE(emite(docs[0].toInt(), "NF").isEmpty());
        EXPECT_EQ(dialogos, QStringList({"FrmEmiNF"})) << ecf;
    }
    EXPECT_EQ(um("SELECT coalesce(Num_NF::text, '-') || ' ' || Flg_Sit || ' ' || Flg_Rec FROM TbNFEmitida"), "- N S");
}

TEST_F(EmissaoTest, AMissingDocumentIsNamedByItsOrigin)
{
    const struct {
        QString origem, mensagem;
    } casos[] = {
        {"OpeRcb", "ATENÇÃO !! Recebimento 999 não encontrado."},
        {"ESEtq", "ATENÇÃO !! Devolução ou Transferência999 não encontrada."},
        {"DevVlrDiv", "ATENÇÃO !! Devolução 999 não encontrada."},
        {"NFAvulsa", "ATENÇÃO !! NF avulsa 999 não encontrado."},
    };
    for (const auto& c : casos) {
        prompts.clear();
        EXPECT_TRUE(emite(999, "RC", Impressao{}, c.origem).isEmpty());
        EXPECT_TRUE(dialogos.isEmpty());
        EXPECT_EQ(prompts.texts(), QStringList(c.mensagem + "\n\rEntre em contato com o administrador do sistema"));
    }
}

// A document printed to a PDF file lands in the user's documents folder under its own name, the folder made on
// an account that has none yet, and the user is told where it went.
TEST_F(EmissaoTest, AReceiptPrintedToPdfIsAFileNamedAfterIt)
{
    QTemporaryDir casa;
    const QByteArray casaAnterior = qgetenv("HOME");
    qputenv("HOME", casa.path().toLocal8Bit());
    QFile::remove(qEnvironmentVariable("XDG_CONFIG_HOME") + "/user-dirs.dirs");
    const QStringList docs = recebe({{1, "0"}});
    Impressao pdf;
    pdf.destino = TFrmPIEmiNF::ArquivoPDF;
    emite(docs.value(0).toInt(), "RC", pdf);
    qputenv("HOME", casaAnterior);
    QFile arquivo(casa.path() + "/Documents/Recibo 1.pdf");
    ASSERT_TRUE(arquivo.open(QIODevice::ReadOnly)) << prompts.texts().join('\n').toStdString();
    EXPECT_TRUE(arquivo.read(4) == "%PDF");
    // Named inside the documents folder, and no form to position before a file.
    EXPECT_TRUE(prompts.texts().contains("Documento gravado em Documentos/Recibo 1.pdf.")) << prompts.texts().join('#').toStdString();
    EXPECT_FALSE(prompts.texts().contains("Certifique-se que o formulário apropriado está posicionado corretamente"));
}

// A refund's receipt as the refund screen emits it: the instalment given back with the refund's reason.
TEST_F(EmissaoTest, ARefundReceiptShowsTheInstalmentAndTheReason)
{
    sql("UPDATE TbOpeCaixa SET Num_CntDeb = '4.1.0' || Cod_Ope, Dsc_His = 'DEVOLVIDO <NF> <REC>', Cod_CFO = '1.202' "
        "WHERE Tip_Ope = 'DM'");
    sql("INSERT INTO TbCFO (Cod_CFO, Dsc_CFO, Flg_ICMS, Flg_IPI, Flg_ISS, Flg_EntSai) VALUES "
        "('1.202', 'DEVOLUÇÃO', 'N', 'N', 'S', 'E')");
    const QStringList docs = recebe({{1, "0"}, {2, "0"}});
    ASSERT_EQ(docs.size(), 1);
    db::Query q(App::instance().DtbRADEZE(),
                "SELECT CodNFNova FROM SpOpeCaixa('CTR', 900, 10, NULL, 'DM', :Itens::jsonb, :Usu, 'DESISTENCIA', 'N')");
    q.bind("Itens", QStringLiteral("[{\"Cod_NF\": %1, \"Cod_Cur\": 1, \"Num_Niv\": 1, \"Num_Tur\": 1, \"Pla_Pgto\": 4, "
                                   "\"Num_Par\": 2}]")
                        .arg(docs[0]));
    q.bind("Usu", codCaixa).exec();
    ASSERT_TRUE(q.first());
    const report::PageModel paginas = emite(q.value(0).asInt(), "RC", Impressao{}, "DevVlrDiv");
    ASSERT_EQ(paginas.pages.size(), 1);
    const QString texto = todos(paginas);
    for (const char* esperado : {"Parcela 2/4", "250,00", "Motivo : DESISTENCIA"})
        EXPECT_TRUE(texto.contains(QString::fromUtf8(esperado))) << esperado << "\n" << texto.toStdString();
}

// The first sheet of a document lists its products: no product has been printed before it.
TEST_F(EmissaoTest, TheFirstSheetListsTheProducts)
{
    sql("INSERT INTO TbProdutos (Cod_Prd, Cod_Cur, Num_Niv, Dsc_NF, Prc_Vis, Flg_TipPrd, Flg_Sit) VALUES "
        "('LIV01', 1, 1, 'LIVRO DO ALUNO ADULTOS NIVEL UM MODULO 1', 80, 'L', 'A')");
    const QStringList docs = recebe({{1, "0"}});
    ASSERT_EQ(docs.size(), 1);
    sql("INSERT INTO TbProdutosNFEmi (Cod_NF, Sgl_Uni, Cod_Prd, Qtd_Prd, Prc_Prd, Vlr_Tot, Per_ICMS) VALUES (" + docs[0]
        + ", 'CTR', 'LIV01', 1, 80, 80, 0)");
    const report::PageModel recibo = emite(docs[0].toInt(), "RC");
    ASSERT_EQ(recibo.pages.size(), 1);
    EXPECT_TRUE(comTexto(recibo.pages[0], " Descrição do produto")) << todos(recibo).toStdString();
    EXPECT_FALSE(recibo.pages[0].texts().filter("LIVRO DO ALUNO ADULTOS NIVEL UM").isEmpty()) << todos(recibo).toStdString();
    // The products' heading and a description as long as its column holds print whole.
    EXPECT_EQ(testsupport::textosIlegiveis(recibo), QStringList());
}
