#pragma once

#include "fiscal/UtilitCupom.h"
#include "platform/fiscal/EmuladorECF.h"
#include "tests/fiscal/EmissaoFixture.h"

#include <QLineEdit>
#include <QRegularExpression>
#include <QTemporaryDir>

// The emission fixture with the printer emulator on port 1, its state in a temporary folder and its clock on
// the server's day at ten; the command layer starts afresh and retries a busy printer without waiting.
class ECFTest : public EmissaoTest {
protected:
    void SetUp() override
    {
        EmissaoTest::SetUp();
        auto emulador = std::make_unique<ecf::EmuladorECF>(pastaEmulador.filePath("ecf.json"));
        emu = emulador.get();
        emu->Relogio = [this] { return agora; };
        agora = QDateTime(QDate::fromString(um("SELECT current_date"), Qt::ISODate), QTime(10, 0));
        ecf::instalaPortaECF(std::move(emulador));
        estadoECF() = EstadoECF{};
        estadoECF().Tentativas = 5;
        estadoECF().EsperaMs = 0;
    }
    void TearDown() override
    {
        ecf::instalaPortaECF(nullptr);
        estadoECF() = EstadoECF{};
        EmissaoTest::TearDown();
    }

    // Finds the port and opens the link.
    void conecta()
    {
        ASSERT_TRUE(ProcuraPortaECF());
        ASSERT_TRUE(ConectaECF());
    }
    // The commands the printer received from the n-th on.
    QStringList comandos(int desde = 0) const
    {
        QStringList c;
        for (int i = desde; i < emu->Comandos.size(); ++i)
            c << QString::fromLatin1(emu->Comandos.at(i));
        return c;
    }
    // Runs a printer operation as a handler does: true when it ended in the silent abort.
    static bool aborta(const std::function<void()>& operacao)
    {
        try {
            operacao();
        } catch (const AbortoECF&) {
            return true;
        }
        return false;
    }

    QTemporaryDir pastaEmulador;
    ecf::EmuladorECF* emu = nullptr;
    QDateTime agora;
};

// A document of student 10 with an instalment (250.00 and a fine of 5.00) and a fee (two of 15.00), to which
// a book and a book set are added; the branch prints coupons on the emulator in mode "PS", with the printer's
// rates as the system's.
class CupomTest : public ECFTest {
protected:
    void SetUp() override
    {
        ECFTest::SetUp();
        SessionState& s = App::instance().session();
        s.Flg_ECF = "PS";
        s.Flg_ImpNF = "N";
        s.Flg_ImpNomECF = "N";
        s.Cod_IcmsECf = "T18";
        s.Cod_IssECf = "S05";
        s.Alq_Iss = 5;
        s.Alq_ICMSCtb = 18;
        s.Msg_ECf = "OBRIGADO PELA PREFERENCIA";
        sql("UPDATE TbParametros SET Des_Cjt = 10");
        // The set after the book: a book saved alone keeps its level's set in step with the level's books.
        sql("INSERT INTO TbProdutos (Cod_Prd, Cod_Cur, Num_Niv, Dsc_NF, Prc_Vis, Flg_TipPrd, Flg_Sit) VALUES "
            "('LIV01', 1, 1, 'LIVRO DO ALUNO ADULTOS NIVEL UM', 80, 'L', 'A')");
        sql("INSERT INTO TbProdutos (Cod_Prd, Cod_Cur, Num_Niv, Dsc_NF, Prc_Vis, Flg_TipPrd, Flg_Sit) VALUES "
            "('CJT01', 1, 1, 'CONJUNTO ADULTOS', 120, 'C', 'A')");
        sql("UPDATE TbOpeCaixa SET Cod_CFO = '5.933' WHERE Tip_Ope = 'RT'");  // fees and instalments in one document
        const QStringList docs = recebe({{1, "5.00"}}, {{3, 2}});
        ASSERT_EQ(docs.size(), 1);
        doc = docs.first().toInt();
        sql(QStringLiteral("INSERT INTO TbProdutosNFEmi (Cod_NF, Sgl_Uni, Cod_Prd, Qtd_Prd, Prc_Prd, Vlr_Tot, Per_ICMS) VALUES "
                           "(%1, 'CTR', 'LIV01', 1, 80, 80, 0), (%1, 'CTR', 'CJT01', 1, 120, 120, 18)")
                .arg(doc));
        sql(QStringLiteral("UPDATE TbMovBcx SET Dsc_His = 'RECEBIMENTO NF No. <NF>' WHERE Cod_NF = %1").arg(doc));
    }

    // Emits the document as a coupon from the emission form, with the name and CPF typed.
    void emiteCupom(const QString& nome = "JOSE DA SILVA", const QString& cpf = "")
    {
        dialogos.clear();
        prompts.onDialog([&](QDialog& d) {
            auto* emi = qobject_cast<TFrmEmiNF*>(&d);
            if (!emi)
                return int(QDialog::Rejected);
            emi->EdtNom_Dst->setText(nome);
            emi->EdtNum_CPFCGCDst->setText(cpf);
            emi->BtnConfirma->click();
            fechou = emi->result() == QDialog::Accepted;
            return emi->result();
        });
        ServicoEmissao::instance().Emite(nullptr, doc, "OpeRcb", "NF", {});
        prompts.onDialog({});
    }
    // The sale, total and close commands sent from the n-th command on.
    QStringList venda(int desde = 0) const
    {
        QStringList v;
        for (const QString& c : comandos(desde))
            if (c.startsWith(".17") || c.startsWith(".01") || c.startsWith(".10") || c.startsWith(".12") || c == ".05")
                v << c;
        return v;
    }
    QString linhaDoc(const QString& coluna) { return um(QStringLiteral("SELECT %1 FROM TbNFEmitida WHERE Cod_NF = %2").arg(coluna).arg(doc)); }

    int doc = 0;
    bool fechou = false;
};

