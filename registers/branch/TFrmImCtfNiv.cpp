/*
 * Holds the template columns and their titles as two parallel lists, and prints the report from
 * them. The same column list feeds the SELECT and the bands, so the two cannot drift apart, but
 * entry i of the titles must go on describing entry i of the columns. Each list is built on its
 * first call and kept.
 */
#include "registers/branch/TFrmImCtfNiv.h"

#include "core/kit/TImCabecalhoCadastro.h"
#include "core/session/App.h"
#include "platform/db/Query.h"
#include "platform/report/Report.h"

const QStringList& TFrmImCtfNiv::Colunas()
{
    static const QStringList colunas = {"Arq_PrmSemMld", "Arq_PrmComMld", "Arq_PrmSemMld_WXP", "Arq_PrmComMld_WXP",
                                        "Arq_ConSemMld", "Arq_ConComMld", "Arq_ConSemMld_WXP", "Arq_ConComMld_WXP"};
    return colunas;
}

const QStringList& TFrmImCtfNiv::Titulos()
{
    // The innermost loop turns fastest, which yields 2 x 2 x 2 titles in the order of Colunas.
    // Entry 5, for example, is "conclusão", Windows 95, "com moldura", matching Arq_ConComMld.
    static const QStringList titulos = [] {
        QStringList t;
        // In the table's order: kind, then generation, then frame.
        for (const char* tipo : {"promoção", "conclusão"})
            for (const char* versao : {"Windows 95, 98 ou Me", "Windows NT, 2000 ou XP"})
                for (const char* moldura : {"sem moldura", "com moldura"})
                    t << QString::fromUtf8(versao) + "~Arquivo do certificado~de  " + QString::fromUtf8(tipo) + '~'
                            + QString::fromUtf8(moldura);
        return t;
    }();
    return titulos;
}

report::PageModel TFrmImCtfNiv::Gera()
{
    report::Report rpt;
    rpt.documentName = QStringLiteral("Cadastro de Certificados");
    rpt.skipWhenEmpty = true;
    TImCabecalhoCadastro{QStringLiteral("CADASTRO DE CERTIFICADOS - ARQUIVOS COM OS MODELOS POR NÍVEL")}.adiciona(rpt);
    report::Band& nivel = rpt.detail(7);
    nivel.expr({0, 1, 190, 5}, [](const report::Context& c) { return "Nível: " + c.text("Sgl_Niv"); }).bold();
    // A file per line under its level, its kind and its name wrapping in their columns: a long name prints whole.
    for (int i = 0; i < Colunas().size(); ++i) {
        report::Band& arquivo = nivel.child(5).stretch();
        // The title is copied because replace changes a string in place. Each "~" becomes a blank,
        // then the double blank after "de" is reduced to one.
        arquivo.text({5, 0, 105, 5}, QString(Titulos().at(i)).replace('~', ' ').replace("  ", " ")).wrap();
        arquivo.field({111, 0, 84, 5}, Colunas().at(i)).wrap();
    }
    // The inner join drops a certificate row whose level does not exist. Course and level settle
    // the order where levels share an Ord_Seq.
    db::Query q(App::instance().DtbRADEZE(), "SELECT N.Sgl_Niv, " + Colunas().join(", ")
                                                 + " FROM TbCertificados C JOIN TbNiveis N ON N.Cod_Cur = C.Cod_Cur "
                                                   "AND N.Num_Niv = C.Num_Niv ORDER BY N.Ord_Seq, C.Cod_Cur, C.Num_Niv");
    q.exec();
    report::QuerySource fonte(q);
    return rpt.render(fonte);
}
