// Filling .odt and .docx templates: placeholders found on the paragraph's text, values written as the format
// wants them, and the archive rebuilt with every other entry as it was.
#include "platform/office/ArquivoZip.h"
#include "platform/office/Modelo.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// Checks template filling at two levels. The Formatos tests hand PreencheTextoPrincipal a small
// XML document built in memory by Documento, once per format, and read the result back with
// TextoDosParagrafos. The Modelos tests pack whole archives with GravaZip into a temporary folder,
// run PreencheModelo on them, then unpack the output with LeZip and list the folder to see which
// files remain. PrintTo stands in QString's own namespace because GoogleTest finds it by
// argument-dependent lookup when it prints a failed comparison.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
QT_END_NAMESPACE

using namespace office;

namespace {

// Both headers leave the body open. Documento adds the paragraphs and then the matching closing
// tags, so a change to the elements opened here needs the same change there.
const char* const kCabecalhoDocx =
    R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
    R"(<w:document xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main"><w:body>)";
const char* const kCabecalhoOdt =
    R"(<?xml version="1.0" encoding="UTF-8"?>)"
    R"(<office:document-content xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0" )"
    R"(xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0" office:version="1.2">)"
    R"(<office:body><office:text>)";

// One paragraph per entry, each entry its runs; a run's first character "*" makes it bold (a style in ODF).
QByteArray Documento(Formato f, const QList<QStringList>& paragrafos) {
    QByteArray xml = f == Formato::Docx ? kCabecalhoDocx : kCabecalhoOdt;
    for (const QStringList& runs : paragrafos) {
        xml += f == Formato::Docx ? "<w:p>" : "<text:p text:style-name=\"P1\">";
        for (QString r : runs) {
            // The marker is cut from the loop's own copy of the run, so the caller's list stays as
            // it was: "*[NOME_" gives a bold run whose text is "[NOME_".
            const bool negrito = r.startsWith('*');
            if (negrito)
                r.remove(0, 1);
            // Escaping keeps the XML well formed whatever characters a test puts in a run.
            const QByteArray t = r.toHtmlEscaped().toUtf8();
            if (f == Formato::Docx)
                xml += QByteArray("<w:r>") + (negrito ? "<w:rPr><w:b/></w:rPr>" : "") +
                       "<w:t xml:space=\"preserve\">" + t + "</w:t></w:r>";
            else
                xml += QByteArray("<text:span text:style-name=\"") + (negrito ? "T1" : "T2") + "\">" + t +
                       "</text:span>";
        }
        xml += f == Formato::Docx ? "</w:p>" : "</text:p>";
    }
    xml += f == Formato::Docx ? "</w:body></w:document>" : "</office:text></office:body></office:document-content>";
    return xml;
}

class Formatos : public ::testing::TestWithParam<Formato> {};

// The value given for [OBSERVAÇÃO] itself contains [DATA_CONTRATO]. If inserted text were searched
// again, the date would land in the "Obs" paragraph; it must go to the "Data" paragraph instead.
// The second [NOME_ALUNO] stays because each pair is used for one occurrence only.
TEST_P(Formatos, PlaceholdersAreReplacedOnceInOrderAndInsertedTextIsNeverSearchedAgain) {
    const QByteArray xml = Documento(GetParam(), {{"Aluno: [NOME_ALUNO] fim"},
                                                  {"Obs: [OBSERVAÇÃO]"},
                                                  {"Data: [DATA_CONTRATO]"},
                                                  {"De novo [NOME_ALUNO]"},
                                                  {"Sem valor [AUSENTE_NO_TEXTO]"}});
    // The two lists differ on purpose: [NAO_EXISTE] has a value but no place in the text, and
    // [AUSENTE_NO_TEXTO] has a place but no value. Neither may raise an error or change a
    // paragraph.
    const QByteArray saida = PreencheTextoPrincipal(
        xml, GetParam(),
        {{"[NOME_ALUNO]", "Ana & <Bia>"}, {"[OBSERVAÇÃO]", "ver [DATA_CONTRATO]"}, {"[DATA_CONTRATO]", "5 de Maio de 2026"},
         {"[NAO_EXISTE]", "x"}});
    EXPECT_EQ(TextoDosParagrafos(saida, GetParam()),
              QStringList({"Aluno: Ana & <Bia> fim", "Obs: ver [DATA_CONTRATO]", "Data: 5 de Maio de 2026",
                           "De novo [NOME_ALUNO]", "Sem valor [AUSENTE_NO_TEXTO]"}));
    // Looks at the raw bytes, since TextoDosParagrafos gives the text already unescaped.
    EXPECT_TRUE(saida.contains("Ana &amp; &lt;Bia&gt;"));
}

// The placeholder is spread over three runs, "[NOME_", "AL" and "UNO] e mais", of which only the
// first is bold. The value goes whole into that first run, the other pieces are removed, and " e
// mais" survives after it.
TEST_P(Formatos, ASplitPlaceholderTakesTheFormattingOfItsFirstRun) {
    const QByteArray xml = Documento(GetParam(), {{"Nome: ", "*[NOME_", "AL", "UNO] e mais", "*!"}});
    const QByteArray saida = PreencheTextoPrincipal(xml, GetParam(), {{"[NOME_ALUNO]", "Carla"}});
    EXPECT_EQ(TextoDosParagrafos(saida, GetParam()), QStringList({"Nome: Carla e mais!"}));
    const QString s = QString::fromUtf8(saida);
    // In the .docx result the text before the placeholder keeps its own w:t, empty here because
    // the bracket opens the run, and the value follows in a new w:t of the same run, under the
    // same bold properties.
    if (GetParam() == Formato::Docx) {
        EXPECT_TRUE(s.contains(R"(<w:b/></w:rPr><w:t xml:space="preserve"></w:t><w:t xml:space="preserve">Carla</w:t>)"))
            << s.toStdString();
    } else {
        EXPECT_TRUE(s.contains(R"(<text:span text:style-name="T1">Carla</text:span>)")) << s.toStdString();
    }
}

// The value mixes all three line endings, and each counts as one break: "\r\n", "\r" and "\n" give
// 3, where taking "\r\n" as two would give 4. The leading and repeated spaces matter because ODF
// collapses plain white space unless it is written as elements.
TEST_P(Formatos, LineBreaksAndRunsOfSpacesAreWrittenAsTheFormatKeepsThem) {
    const QByteArray xml = Documento(GetParam(), {{"[A]"}, {"x[B]"}});
    const QByteArray saida = PreencheTextoPrincipal(
        xml, GetParam(), {{"[A]", "  um     dois\r\ntres\rquatro\n     cinco"}, {"[B]", " y\tz "}});
    EXPECT_EQ(TextoDosParagrafos(saida, GetParam()),
              QStringList({"  um     dois\ntres\nquatro\n     cinco", "x y\tz "}));
    if (GetParam() == Formato::Docx) {
        EXPECT_EQ(QString::fromUtf8(saida).count("<w:br/>"), 3);
        EXPECT_EQ(QString::fromUtf8(saida).count("<w:tab/>"), 1);
    }
    else
        EXPECT_EQ(QString::fromUtf8(saida).count("<text:line-break/>"), 3);
}

TEST_P(Formatos, APlaceholderNeverRunsAcrossATabOrABreak) {
    const QByteArray quebra = GetParam() == Formato::Docx ? "<w:r><w:t>[NO</w:t><w:tab/><w:t>ME]</w:t></w:r>"
                                                          : "<text:p>[NO<text:tab/>ME]</text:p>";
    // Documento writes only plain text runs, so the paragraph with a tab inside is spliced by hand
    // into an empty body, just before its closing tag. The .docx fragment is a bare run and still
    // needs its w:p; the .odt one is already a paragraph.
    QByteArray xml = Documento(GetParam(), {});
    const QByteArray fimCorpo = GetParam() == Formato::Docx ? "</w:body>" : "</office:text>";
    xml.replace(fimCorpo, (GetParam() == Formato::Docx ? "<w:p>" + quebra + "</w:p>" : quebra) + fimCorpo);
    const QByteArray saida = PreencheTextoPrincipal(xml, GetParam(), {{"[NOME]", "x"}});
    EXPECT_EQ(TextoDosParagrafos(saida, GetParam()), QStringList({"[NO\tME]"}));
}

INSTANTIATE_TEST_SUITE_P(Office, Formatos, ::testing::Values(Formato::Odt, Formato::Docx),
                         [](const auto& info) { return info.param == Formato::Odt ? "Odt" : "Docx"; });

// The values are empty, so the error has to come from parsing the text, not from replacing
// anything in it.
TEST(Office, MalformedTextIsRefused) {
    EXPECT_THROW(PreencheTextoPrincipal("<a><b></a>", Formato::Odt, {}), ErroDocumento);
}

class Modelos : public ::testing::Test {
protected:
    QTemporaryDir pasta;

    QString Caminho(const QString& nome) const { return pasta.filePath(nome); }

    // The mimetype entry is second and not marked as stored, so the output can only be right if
    // filling moves and stores it. styles.xml carries a placeholder that must survive, and the
    // picture's length is given as 11 because its bytes include a NUL that would end a plain
    // string.
    QList<EntradaZip> EntradasOdt() const {
        return {{"META-INF/manifest.xml", "<manifest/>", false},
                {"mimetype", "application/vnd.oasis.opendocument.text", false},
                {"content.xml", Documento(Formato::Odt, {{"Olá [NOME]"}}), false},
                {"Pictures/logo.png", QByteArray("\x89PNG\r\n\x1a\n\0\1\2", 11), true},
                {"styles.xml", "<styles>[NOME]</styles>", false}};
    }

    // A failed ASSERT leaves only this helper, and the calling test goes on. The file is closed
    // when f goes out of scope, so its contents are on disk before PreencheModelo opens it.
    void Escreve(const QString& nome, const QByteArray& dados) const {
        QFile f(Caminho(nome));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(dados);
    }

    QList<EntradaZip> Le(const QString& nome) const {
        QFile f(Caminho(nome));
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        return LeZip(f.readAll(), nome);
    }

    // Hidden files are listed too, so a leftover temporary file would show up, and sorting by name
    // makes the result comparable with a fixed list.
    QStringList Arquivos() const { return QDir(pasta.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name); }
};

TEST_F(Modelos, OdtKeepsEveryOtherEntryAndPutsAStoredMimetypeFirst) {
    Escreve("modelo.odt", GravaZip(EntradasOdt()));
    PreencheModelo(Caminho("modelo.odt"), Caminho("saida.odt"), {{"[NOME]", "Rui"}});
    const QList<EntradaZip> saida = Le("saida.odt");
    ASSERT_EQ(saida.size(), 5);
    EXPECT_EQ(saida[0].nome, "mimetype");
    EXPECT_TRUE(saida[0].armazenada);
    EXPECT_EQ(saida[0].dados, "application/vnd.oasis.opendocument.text");
    for (const EntradaZip& original : EntradasOdt()) {
        // Entries are matched by name because moving mimetype to the front shifts positions.
        const auto it = std::find_if(saida.begin(), saida.end(), [&](const EntradaZip& e) { return e.nome == original.nome; });
        ASSERT_NE(it, saida.end()) << original.nome.toStdString();
        if (original.nome == "content.xml")
            EXPECT_EQ(TextoDosParagrafos(it->dados, Formato::Odt), QStringList({"Olá Rui"}));
        else
            EXPECT_EQ(it->dados, original.dados) << original.nome.toStdString();
    }
    EXPECT_EQ(Arquivos(), QStringList({"modelo.odt", "saida.odt"}));
}

TEST_F(Modelos, DocxFillsOnlyTheMainText) {
    // The checks below read entries by index, so they also require a .docx to keep its entry
    // order.
    const QList<EntradaZip> entradas = {{"[Content_Types].xml", "<Types/>", false},
                                        {"word/document.xml", Documento(Formato::Docx, {{"[NOME]"}}), false},
                                        {"word/header1.xml", "<hdr>[NOME]</hdr>", false}};
    Escreve("modelo.docx", GravaZip(entradas));
    PreencheModelo(Caminho("modelo.docx"), Caminho("saida.docx"), {{"[NOME]", "Rui"}});
    const QList<EntradaZip> saida = Le("saida.docx");
    ASSERT_EQ(saida.size(), 3);
    EXPECT_EQ(TextoDosParagrafos(saida[1].dados, Formato::Docx), QStringList({"Rui"}));
    EXPECT_EQ(saida[2].dados, "<hdr>[NOME]</hdr>");
}

TEST_F(Modelos, WhatCannotBeReadOrWrittenLeavesNoDocument) {
    Escreve("modelo.doc", "\xd0\xcf\x11\xe0");
    Escreve("quebrado.odt", "isto não é um zip");
    Escreve("bom.odt", GravaZip(EntradasOdt()));
    // Each case stops at a different point: the extension, a template never written, contents that
    // are no archive, and a destination whose folder does not exist.
    const struct {
        QString modelo, destino, mensagem;
    } casos[] = {
        {"modelo.doc", "saida.doc", "somente modelos .odt e .docx são lidos"},
        {"falta.odt", "saida.odt", "não foi encontrado"},
        {"quebrado.odt", "saida.odt", "não é um documento .odt ou .docx válido"},
        {"bom.odt", "sem-pasta/saida.odt", "não pôde ser gravado"},
    };
    for (const auto& c : casos) {
        try {
            PreencheModelo(Caminho(c.modelo), Caminho(c.destino), {{"[NOME]", "x"}});
            ADD_FAILURE() << c.modelo.toStdString();
        } catch (const ErroDocumento& e) {
            EXPECT_TRUE(QString::fromUtf8(e.what()).contains(c.mensagem)) << e.what();
        }
    }
    EXPECT_EQ(Arquivos(), QStringList({"bom.odt", "modelo.doc", "quebrado.odt"}));
}

// An archive past what a template holds is refused by its stated sizes, naming the file, before anything is
// inflated: too many entries, an entry too large, one compressed as only a bomb is. A fair template still reads.
TEST_F(Modelos, ATemplatePastTheArchiveLimitsIsRefusedNamingTheFile) {
    QList<EntradaZip> muitas = EntradasOdt();
    // With the five entries of EntradasOdt this makes 2005, over the limit of 2000.
    for (int i = 0; i < 2000; ++i)
        muitas.append({QStringLiteral("Pictures/%1.png").arg(i), "x", true});
    QList<EntradaZip> grande = EntradasOdt();
    // 65 << 20 is 68157440 bytes, one megabyte over the limit. A run of one letter also compresses
    // extremely well, yet the message expected is the one about size.
    grande.append({"Pictures/grande.bin", QByteArray(65 << 20, 'a'), false});
    QList<EntradaZip> bomba = EntradasOdt();
    // At 2 MB this part is far below the size limit, so only its compression can get it refused.
    bomba.append({"Pictures/bomba.bin", QByteArray(2 << 20, '\0'), false});
    QList<EntradaZip> justa = EntradasOdt();
    QByteArray foto(2 << 20, Qt::Uninitialized);
    quint32 semente = 12345;
    for (qsizetype i = 0; i < foto.size(); ++i) {
        // The unsigned product wraps at 32 bits, so every run yields the same bytes. The first
        // step gives 3554416254, whose bits 16 to 23 make the byte 220; the lowest bits are passed
        // over because they repeat in short cycles. Such noise hardly compresses, so this part, as
        // large as the one in bomba, must be accepted.
        semente = semente * 1103515245u + 12345u;
        foto[i] = char(semente >> 16);
    }
    justa.append({"Pictures/foto.bin", foto, false});
    const struct {
        QString nome;
        QList<EntradaZip> entradas;
        QString mensagem;
    } casos[] = {
        {"muitas.odt", muitas, "O arquivo muitas.odt foi recusado: tem mais de 2000 partes."},
        {"grande.odt", grande, "O arquivo grande.odt foi recusado: a parte Pictures/grande.bin passa de 64 MB."},
        {"bomba.odt", bomba,
         "O arquivo bomba.odt foi recusado: a parte Pictures/bomba.bin está comprimida além do que um documento permite."},
        {"justa.odt", justa, ""},
    };
    for (const auto& c : casos) {
        Escreve(c.nome, GravaZip(c.entradas));
        try {
            PreencheModelo(Caminho(c.nome), Caminho("saida-" + c.nome), {{"[NOME]", "x"}});
            // An empty message marks the case that must succeed; reaching this line with any other
            // means a refusal did not happen.
            EXPECT_TRUE(c.mensagem.isEmpty()) << c.nome.toStdString();
        } catch (const ErroDocumento& e) {
            EXPECT_EQ(QString::fromUtf8(e.what()), c.mensagem);
        }
    }
    EXPECT_EQ(Arquivos(), QStringList({"bomba.odt", "grande.odt", "justa.odt", "muitas.odt", "saida-justa.odt"}));
}

}  // namespace
