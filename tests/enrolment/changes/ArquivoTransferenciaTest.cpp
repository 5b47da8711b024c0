/*
 * Takes a transfer file from writing, through reading, to storing its student in another branch.
 * EscritorTransferencia turns values, given by hand or fetched from the sending database, into
 * CP1252 bytes; LeitorTransferencia turns those into an ArquivoLido, and grava stores that on the
 * receiving connection. The first tests need no database and build damaged lines with the text
 * helpers. The later ones keep two databases open, and there the transfer procedure has to run
 * before the file is generated. Faults arrive as db::DbError, so the tests compare message texts.
 */
#include "enrolment/changes/ArquivoTransferencia.h"
#include "tests/enrolment/EnrolmentFixture.h"
#include "tests/support/Recusa.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace transferencia;

namespace {

// Names the enrolment being transferred: 2026/1, codCur 1, numNiv 1, numTur 2, codAlu 1.
// transfere() passes the same key to the procedure, so the two must change together. The writer
// test uses it for the header line, "CTR,NOR,15/03/2026".
DadosTransferencia dadosCTR()
{
    DadosTransferencia d;
    d.sglUniOri = "CTR";
    d.destino = "NOR";
    d.data = QDate(2026, 3, 15);
    d.numPer = "2026/1";
    d.codCur = 1;
    d.numNiv = 1;
    d.numTur = 2;
    d.codAlu = 1;
    return d;
}

// A file with one FI line of student 7, given as the bytes' text with "\r\n" written "|".
QByteArray arquivo(const QString& texto) { return paraCp1252(QString(texto).replace(QLatin1Char('|'), "\r\n")); }

// An FI line carries 34 quoted values, and an index here is one less than the field number in the
// reader's messages: v[0] is "campo 1". The last value has to stay "NULL", because a refusal case
// cuts exactly the 7 characters of ,"NULL" to leave 33 values.
QString linhaFI(const QString& nome = "ANA")
{
    QStringList v(34, "NULL");
    v[0] = "7";
    v[1] = nome;
    v[2] = "F";
    v[4] = "CTR";
    v[10] = "S";
    return "FI,\"" + v.join("\",\"") + "\"";
}

// An HE line carries 58 quoted values; v[4] repeats the student 7 of linhaFI, and v[57] is the
// mark, either "X" or empty.
QString linhaHE(const QString& numPer, int tur, const QString& marca)
{
    QStringList v(58, "NULL");
    v[0] = numPer;
    v[1] = "1";
    v[2] = "1";
    v[3] = QString::number(tur);
    v[4] = "7";
    v[6] = "CTR";
    v[8] = "MP";
    // The comma is inside the quotes, so it is a decimal separator and not a field break. A
    // refusal case turns it into a point to get an invalid number in field 16.
    v[15] = "12,5";
    v[55] = "N";
    v[57] = marca;
    return "HE,\"" + v.join("\",\"") + "\"";
}

// Gives the reader's message, or "<no error>" when the bytes are accepted, so refused and accepted
// files are checked with the same comparison. Only db::DbError is caught; another exception type
// would fail the test.
QString erroDe(const QByteArray& bytes)
{
    try {
        LeitorTransferencia::le(bytes);
    } catch (const db::DbError& e) {
        return e.message();
    }
    return QStringLiteral("<no error>");
}

}  // namespace

// Writes one record of each of three kinds, checks the raw bytes, then reads them back. Some
// values return changed on purpose, so the second half compares with what the file can hold and
// not with the input.
TEST(ArquivoTransferencia, WriterFormatAndReaderGiveTheValuesBack)
{
    EscritorTransferencia e(dadosCTR());
    // The input mixes values that survive with values that do not: double quotes would end a
    // quoted field, line breaks would end the record, "ā" has no CP1252 code, and Dat_Cri, Num_Alt
    // and sSnhAso do not travel.
    Valores fi{{"Cod_Alu", 7},
               {"Nom_Alu", QString::fromUtf8("JOÃO \"ZÉ\"")},
               {"Flg_Sxo", "M"},
               {"Dat_Nas", QDate(2010, 5, 4)},
               {"Flg_Res", "S"},
               {"Dat_Cri", QDate(2020, 1, 1)},
               {"Num_Alt", 3},
               {"Dat_AtuEsc", QDateTime(QDate(2025, 1, 2), QTime(13, 4, 5))},
               {"Dsc_Cmt", QString::fromUtf8("linha 1\r\nlinha 2\nfim € ā")},
               {"sSnhAso", "segredo"}};
    e.adiciona(Registro::FI, fi);
    // Numbers come both as text with trailing zeros and as doubles; both must end in the shortest
    // form with a decimal comma, so "230.00" becomes "230" and "12.5000" becomes "12,5".
    e.adiciona(Registro::FF, {{"Num_Per", "2026/1"}, {"Vlr_Par", "230.00"}, {"Per_Des", "12.5000"}, {"Vlr_Mul", 0.1}});
    e.adiciona(Registro::HE, {{"Num_Per", "2026/1"}, {"Not_MF", 7.25}, {"Marca", "X"}});
    const QByteArray bytes = e.conteudo();
    const QList<QByteArray> linhas = bytes.split('\n');
    // Six pieces: the header, three records, the total, and the empty piece after the final line
    // break. Splitting at "\n" leaves the "\r" on each line, which is why the expected texts carry
    // it.
    ASSERT_EQ(linhas.size(), 6);
    EXPECT_EQ(linhas[0], "CTR,NOR,15/03/2026\r");
    EXPECT_TRUE(linhas[1].startsWith("FI,\"7\",\"JO\xC3O 'Z\xC9'\",\"M\",\"04/05/2010\",\"NULL\",")) << linhas[1].toStdString();
    // Counted back from the end of the line, the first of these NULLs is Num_Alt, given as 3, and
    // the last is sSnhAso. The comment field shows "\r\n" and "\n" each becoming one space, the
    // euro sign as byte 0x80 and "ā" as a question mark.
    EXPECT_TRUE(linhas[1].contains("\"NULL\",\"NULL\",\"NULL\",\"NULL\",\"NULL\",\"02/01/2025 13:04:05\",\"NULL\","
                                   "\"linha 1 linha 2 fim \x80 ?\",\"NULL\",\"NULL\",\"NULL\",\"NULL\"\r"))
        << linhas[1].toStdString();
    EXPECT_TRUE(linhas[2].startsWith("FF,\"2026/1\",")) << linhas[2].toStdString();
    EXPECT_TRUE(linhas[2].contains("\"230\",\"12,5\",\"0,1\",\"NULL\"")) << linhas[2].toStdString();
    EXPECT_TRUE(linhas[3].startsWith("HE,\"2026/1\",\"NULL\",")) << linhas[3].toStdString();
    EXPECT_TRUE(linhas[3].contains(",\"7,25\",")) << linhas[3].toStdString();
    EXPECT_TRUE(linhas[3].endsWith(",\"NULL\",\"X\"\r")) << linhas[3].toStdString();
    // The total counts records only, without the header or itself: one FI, one FF and one HE.
    EXPECT_EQ(linhas[4], "3\r");

    const ArquivoLido a = LeitorTransferencia::le(bytes);
    EXPECT_EQ(a.origem, "CTR");
    EXPECT_EQ(a.fi.value("Nom_Alu").toString(), QString::fromUtf8("JOÃO 'ZÉ'"));
    EXPECT_EQ(a.fi.value("Cod_Alu").toLongLong(), 7);
    EXPECT_EQ(a.fi.value("Dat_Nas").toDate(), QDate(2010, 5, 4));
    EXPECT_EQ(a.fi.value("Dat_AtuEsc").toDateTime(), QDateTime(QDate(2025, 1, 2), QTime(13, 4, 5)));
    EXPECT_TRUE(a.fi.value("Dat_Cri").isNull());
    EXPECT_TRUE(a.fi.value("sSnhAso").isNull());
    EXPECT_TRUE(a.fi.value("Tel_Rsd").isNull());
    EXPECT_EQ(a.fi.value("Dsc_Cmt").toString(), QString::fromUtf8("linha 1 linha 2 fim € ?"));
    ASSERT_EQ(a.ff.size(), 1);
    // The reader turns the file's decimal comma back into a point, ready for the database.
    EXPECT_EQ(a.ff[0].value("Per_Des").toString(), "12.5");
    ASSERT_EQ(a.he.size(), 1);
    EXPECT_EQ(a.he[0].value("Not_MF").toString(), "7.25");
    EXPECT_EQ(a.he[0].value("Marca").toString(), "X");
}

// Each of the nine refused characters becomes one underscore, while spaces and accented letters
// stay.
TEST(ArquivoTransferencia, FileNameLosesWhatTheFileSystemRefuses)
{
    EXPECT_EQ(EscritorTransferencia::nomeArquivo(QString::fromUtf8("ANA/B:C*D?E\"F<G>H|I\\J É")),
              QString::fromUtf8("TROU-ANA_B_C_D_E_F_G_H_I_J É.TXT"));
}

TEST(ArquivoTransferencia, ReaderRefusesNamingLineAndField)
{
    // Kept const, so the cases that alter it work on a QString copy and the others still get the
    // intact line.
    const QString fi = linhaFI();
    const struct {
        QString texto;
        const char* mensagem;
    } casos[] = {
        {"CTR,NOR,01/01/2026|" + fi.chopped(7) + "|1", "linha 2: o registro FI tem 33 valores; são esperados 34"},
        {"CTR,NOR,01/01/2026|" + QString(fi).replace("\"7\"", "\"7a\"") + "|1",
         "linha 2: campo 1 (Cod_Alu): número inteiro inválido \"7a\""},
        {"CTR,NOR,01/01/2026|" + fi + "|" + QString(linhaHE("2025/2", 1, "")).replace("12,5", "12.5") + "|2",
         "linha 3: campo 16 (Per_Des): número inválido \"12.5\""},
        {"CTR,NOR,01/01/2026|" + fi + "|" + QString(linhaHE("2025/2", 1, "")).replace("\"MP\"", "\"MPX\"") + "|2",
         "linha 3: campo 9 (Flg_Mat): texto maior que 2 caracteres"},
        {"CTR,NOR,01/01/2026|" + fi + "|" + QString(linhaHE("2025/2", 1, "Y")) + "|2",
         "linha 3: campo 58 (Marca): marca diferente de X"},
        {"CTR,NOR,01/01/2026|" + QString(fi).replace("\"F\",\"NULL\"", "\"F\",\"31/02/2010\"") + "|1",
         "linha 2: campo 4 (Dat_Nas): data inválida \"31/02/2010\""},
        {"CTR,NOR,01/01/2026|" + fi + "|" + fi + "|2", "linha 3: o registro FI aparece mais de uma vez"},
        {"CTR,NOR,01/01/2026|" + linhaHE("2025/2", 1, "") + "|" + fi + "|2",
         "linha 3: o registro FI deve vir antes dos registros HE e CP"},
        {"CTR,NOR,01/01/2026|" + fi + "|1|" + linhaHE("2025/2", 1, ""),
         "linha 4: há conteúdo depois da linha do total de registros"},
    };
    // The table holds only the part that differs; the common opening and the final full stop are
    // added here.
    for (const auto& c : casos)
        EXPECT_EQ(erroDe(arquivo(c.texto)),
                  QStringLiteral("Arquivo de transferência inválido: ") + QString::fromUtf8(c.mensagem) + ".")
            << c.mensagem;
    // These faults show only once the whole file has been read, so their messages name no line.
    EXPECT_EQ(erroDe(arquivo("CTR,NOR,01/01/2026|" + linhaHE("2025/2", 1, "") + "|1")),
              "Arquivo de transferência inválido: falta o registro FI do aluno.");
    // A wrong or absent total means a cut file and is reported as "incompleto", not "inválido".
    EXPECT_EQ(erroDe(arquivo("CTR,NOR,01/01/2026|" + fi + "|2")),
              "Arquivo de transferência incompleto: o total informado (2) difere das 1 linhas de registro.");
    EXPECT_EQ(erroDe(arquivo("CTR,NOR,01/01/2026|" + fi)),
              "Arquivo de transferência incompleto: falta a linha do total de registros.");
    // Lines of another tag are skipped and not counted.
    EXPECT_EQ(erroDe(arquivo("CTR,NOR,01/01/2026|" + fi + "|ZZ,\"1\"|1")), "<no error>");
}

// Branch CTR (the fixture's database) transfers, branch NOR (a database of its own) receives.
class TransferenciaEntreFiliaisTest : public EnrolmentTest {
protected:
    // ANA gets a row of 2025/2 and two enrolments of 2026/1, of which only Cod_Cur 1 is
    // transferred. The receiving branch is given a student of its own and tables that agree with
    // the sender's only in part.
    void SetUp() override
    {
        EnrolmentTest::SetUp();
        sql("INSERT INTO TbUnidades (Sgl_Uni, Raz_Soc, Nom_Ope, UF) VALUES ('NOR', 'OUTRA', 'UNIDADE NORTE', 'RJ')");
        sql("INSERT INTO TbSeries (sCodSer, sDscSer) VALUES ('05', '5ª SÉRIE')");
        sql("INSERT INTO TbEscolas (iCodEsc, sNomEsc) VALUES (3, 'ESCOLA A')");
        sql("UPDATE TbAlunos SET Nom_Alu = 'ANA', iCodEsc = 3, sCodSer = '05', sSnhAso = 'hash', sIdnAso = 'ANA.WEB', "
            "Dsc_Cmt = 'gosta de \"música\"' WHERE Cod_Alu = 1");
        sql("INSERT INTO TbMatricula (Num_Per, Cod_Cur, Num_Niv, Num_Tur, Cod_Alu, Sgl_Uni, Flg_Mat, Pla_Pgto, "
            "Flg_DatVen, Per_Des, Not_MF, Via_HE) VALUES ('2025/2', 1, 1, 1, 1, 'CTR', 'MP', 1, 'PA', 0, 8.5, 'S')");
        matricula(1, 1, 2, "MP", 2);
        // Only the transferred enrolment has a discount, so 12.5 against null tells the two rows
        // apart after they are received.
        sql("UPDATE TbMatricula SET Per_Des = 12.5 WHERE Num_Per = '2026/1' AND Cod_Alu = 1");
        matricula(1, 2, 1, "MP", 1);

        receptora_ = std::make_unique<testsupport::TestDatabase>();
        norte_ = std::make_unique<db::Connection>(QStringLiteral("FILIAL_NORTE"));
        norte_->open(receptora_->admin());
        norte_->execute("INSERT INTO TbParametros (Sgl_Uni, sNumPerLV) VALUES ('NOR', '9999/9')");
        // The same school code 3 has another name here, while series 05 has the same description
        // in both branches. The receiving test relies on this: the school is left empty and the
        // series is kept.
        norte_->execute("INSERT INTO TbEscolas (iCodEsc, sNomEsc) VALUES (3, 'OUTRA ESCOLA')");
        norte_->execute("INSERT INTO TbSeries (sCodSer, sDscSer) VALUES ('05', '5ª SÉRIE')");
        norte_->execute("INSERT INTO TbAlunos (Cod_Alu, Nom_Alu, Flg_Sxo, Sgl_Uni, Flg_Res) VALUES (1, 'JÁ DAQUI', 'M', "
                        "'NOR', 'S')");
        // Student 1 was inserted with a fixed code, so the sequence is called once to move it on;
        // the tests expect received students to get other codes.
        norte_->execute("SELECT SpCalculaSequencia('Cod_Alu', 'S')");
    }
    void TearDown() override
    {
        // The connection is closed before the database it is open on goes away.
        norte_.reset();
        receptora_.reset();
        EnrolmentTest::TearDown();
    }
    // Returns only the first column of the first row, so the queries fold several columns and rows
    // into one text. Nullable columns go through coalesce, since in SQL a null joined with ||
    // makes the whole text null.
    QString noNorte(const QString& sqlText)
    {
        db::Query q(*norte_, sqlText);
        q.exec();
        return q.first() ? q.value(0).asString() : QStringLiteral("<none>");
    }
    // The procedure must run first: the file is generated from the rows as it leaves them, with
    // 'TR', 'TROU' and the destination already set.
    QByteArray transfere()
    {
        sql("SELECT SpTransfOutraUnidade('2026/1', 1, 1, 2, 1, 'NOR', '2026/1')");
        return EscritorTransferencia::geraDoBanco(*adminConnection, dadosCTR());
    }
    // In order: the name typed, the bar's period, the course-line period and the receiving branch.
    // The space after "ANA" is deliberate; the name must still match the file's.
    ContextoRecebimento contexto(const QString& periodo) { return {"ANA ", periodo, "9999/9", "NOR"}; }

    std::unique_ptr<testsupport::TestDatabase> receptora_;
    std::unique_ptr<db::Connection> norte_;
};

TEST_F(TransferenciaEntreFiliaisTest, FileOfTheTransferredEnrolment)
{
    const QByteArray bytes = transfere();
    const QList<QByteArray> linhas = bytes.split('\n');
    // Header, FI, two FF, two HE, the total and the empty last piece. The row of 2025/2 is not
    // among them.
    ASSERT_EQ(linhas.size(), 8) << bytes.toStdString();
    EXPECT_TRUE(linhas[0].startsWith("CTR,NOR,"));
    EXPECT_TRUE(linhas[1].contains("\"gosta de 'm\xFAsica'\",\"ESCOLA A\",\"5\xAA S\xC9RIE\",\"ANA.WEB\",\"NULL\"\r"))
        << linhas[1].toStdString();
    EXPECT_TRUE(linhas[2].startsWith("FF,\"2026/1\",\"1\",\"1\",\"1\",\"2\",\"2\",\"1\","));
    EXPECT_TRUE(linhas[3].startsWith("FF,\"2026/1\",\"1\",\"1\",\"1\",\"2\",\"2\",\"2\","));
    // The transferred enrolment, already showing its new state; its final "X" is what tells the
    // receiver which HE line to hand on.
    EXPECT_TRUE(linhas[4].startsWith("HE,\"2026/1\",\"1\",\"1\",\"2\",\"1\",\"F\",\"CTR\",\"NULL\",\"TR\",\"TROU\","));
    EXPECT_TRUE(linhas[4].contains("\"12,5\"")) << linhas[4].toStdString();
    EXPECT_TRUE(linhas[4].contains("\"NOR\",\"NULL\",\"NULL\"")) << linhas[4].toStdString();
    EXPECT_TRUE(linhas[4].endsWith("\"N\",\"NULL\",\"X\"\r")) << linhas[4].toStdString();
    EXPECT_TRUE(linhas[5].startsWith("HE,\"2026/1\",\"2\",\"1\",\"1\",")) << linhas[5].toStdString();
    // The other enrolment of the same period travels too, but with an empty mark, written as ""
    // and not as "NULL".
    EXPECT_TRUE(linhas[5].endsWith("\"\"\r")) << linhas[5].toStdString();
    EXPECT_EQ(linhas[6], "5\r");
    EXPECT_EQ(vagas(1, 2), "10");
}

TEST_F(TransferenciaEntreFiliaisTest, ReceivingOnTheFilesPeriodAndOnALaterOne)
{
    const ArquivoLido a = LeitorTransferencia::le(transfere());

    // The bar on the file's period: no history written, the marked enrolment handed on by name.
    Recebimento r = grava(*norte_, a, contexto("2026/1"));
    EXPECT_NE(r.codAlu, 1);
    EXPECT_EQ(r.origem, "CTR");
    EXPECT_EQ(r.linhaHE.value("Num_Tur").toLongLong(), 2);
    EXPECT_EQ(r.linhaHE.value("Per_Des").toString(), "12.5");
    // A dash stands for a null column. The school is dropped because code 3 means another school
    // here, the series 05 is kept, and the web identifier, password and comment are not stored.
    EXPECT_EQ(noNorte("SELECT Nom_Alu || '|' || Sgl_Uni || '|' || coalesce(iCodEsc::text, '-') || '|' || sCodSer || '|' "
                      "|| coalesce(sIdnAso, '-') || '|' || coalesce(sSnhAso, '-') || '|' || coalesce(Dsc_Cmt, '-') "
                      "FROM TbAlunos WHERE Cod_Alu <> 1"),
              "ANA|NOR|-|05|-|-|-");
    // Not even the unmarked second enrolment of that period is stored.
    EXPECT_EQ(noNorte("SELECT count(*) FROM TbMatricula"), "0");

    // A later period: the file's period is history, written once with Via_HE 'S'.
    const int primeiro = r.codAlu;
    r = grava(*norte_, a, contexto("2026/2"));
    // Receiving the same file again creates a second student with the next code; grava does not
    // look for an earlier receipt.
    EXPECT_EQ(r.codAlu, primeiro + 1);
    EXPECT_TRUE(r.linhaHE.isEmpty());
    // Both 2026/1 rows are now stored, the marked one as 'TR' with 12.5 and the other as 'MP'
    // without a discount. Each keeps CTR, the branch where it was studied.
    EXPECT_EQ(noNorte(QStringLiteral("SELECT string_agg(Num_Tur || Flg_Mat || Via_HE || coalesce(Per_Des::float8::text, '-') "
                                     "|| Sgl_Uni, ',' ORDER BY Cod_Cur) FROM TbMatricula WHERE Cod_Alu = %1").arg(r.codAlu)),
              "2TRS12.5CTR,1MPS-CTR");
    // The two FF records of the file are read but not stored.
    EXPECT_EQ(noNorte("SELECT count(*) FROM TbFF"), "0");
}

// A sender on an earlier release fills the creation stamp, the change count and the access password: the file
// is read, and none of them is kept.
TEST_F(TransferenciaEntreFiliaisTest, AnEarlierReleasesStampsAndPasswordAreReadAndNotKept)
{
    // Cuts the leading FI," and the closing quote, then splits at the quote-comma-quote between
    // values, so single fields can be replaced by index. The line is put together again in the
    // same way below.
    QStringList fi = linhaFI().mid(4).chopped(1).split("\",\"");
    fi[21] = "05/03/2019 10:00:00";
    fi[22] = "4";
    fi[33] = "hash antigo";
    QStringList he = linhaHE("2025/2", 1, "").mid(4).chopped(1).split("\",\"");
    he[51] = "01/02/2025";
    he[52] = "2";
    const ArquivoLido a = LeitorTransferencia::le(arquivo("CTR,NOR,01/01/2026|FI,\"" + fi.join("\",\"") + "\"|HE,\"" +
                                                          he.join("\",\"") + "\"|2"));
    for (const char* campo : {"Dat_Cri", "Num_Alt", "sSnhAso"})
        EXPECT_TRUE(a.fi.value(campo).isNull()) << campo;
    // The HE record is of 2025/2 and the bar on 2026/1, so the row is written as history and its
    // stamps can be checked in the table.
    const Recebimento r = grava(*norte_, a, contexto("2026/1"));
    EXPECT_EQ(noNorte(QStringLiteral("SELECT coalesce(sSnhAso, '-') FROM TbAlunos WHERE Cod_Alu = %1").arg(r.codAlu)), "-");
    // The stored row has no change count and carries today's creation date, not the 01/02/2025 of
    // the file.
    EXPECT_EQ(noNorte(QStringLiteral("SELECT coalesce(Num_Alt::text, '-') || '|' || (Dat_Cri::date = current_date) "
                                     "FROM TbMatricula WHERE Cod_Alu = %1").arg(r.codAlu)),
              "-|true");
}

// Covers a refusal on the name and a failure raised by the server during the writing; both must
// leave the receiving tables as they were.
TEST_F(TransferenciaEntreFiliaisTest, AnyFaultWritesNothing)
{
    const ArquivoLido a = LeitorTransferencia::le(transfere());
    try {
        grava(*norte_, a, {"BIA", "2026/1", "9999/9", "NOR"});
        ADD_FAILURE() << "another name was accepted";
    } catch (const db::DbError& e) {
        EXPECT_EQ(e.message(), "Nome do aluno não confere.");
    }
    // A history row the server refuses (here a class code beyond its column) rolls the student back too.
    ArquivoLido ruim = a;
    ruim.he[0].insert("Num_Tur", 99999);
    // The period has to be later than the file's: on 2026/1 no history is written and the bad
    // value would not reach the server. A smallint ends at 32767, so 99999 gives error 22003.
    EXPECT_EQ(testsupport::recusa([&] { grava(*norte_, ruim, contexto("2026/2")); }),
              "22003 value \"99999\" is out of range for type smallint");
    // The one student left is the branch's own, inserted in SetUp.
    EXPECT_EQ(noNorte("SELECT count(*) FROM TbAlunos"), "1");
    EXPECT_EQ(noNorte("SELECT count(*) FROM TbMatricula"), "0");
}

TEST_F(TransferenciaEntreFiliaisTest, LirvaneLessonsTravelAndTheFileIsWrittenToDisk)
{
    matricula(2, 7, 1, "MP", 1, "9999/9");
    // The second lesson has nothing but its number, to show that empty lessons travel as well.
    sql("INSERT INTO TbLicMatLV (Num_Per, Cod_Cur, Num_Niv, Num_Tur, Cod_Alu, iNumLic, sFlgSit, dDatIni, nNotBP) VALUES "
        "('9999/9', 7, 1, 1, 2, 1, 'C', '2026-02-03', 9.75), ('9999/9', 7, 1, 1, 2, 2, NULL, NULL, NULL)");
    sql("SELECT SpTransfOutraUnidade('9999/9', 7, 1, 1, 2, 'FRQ - ESCOLA SUL', '9999/9')");
    // The header takes the plain name "ESCOLA SUL", while the record carries the "FRQ - ESCOLA
    // SUL" that the procedure stored.
    DadosTransferencia d{"CTR", "ESCOLA SUL", QDate(2026, 3, 15), "9999/9", 7, 1, 1, 2};
    const QByteArray bytes = EscritorTransferencia::geraDoBanco(*adminConnection, d);
    EXPECT_TRUE(bytes.startsWith("CTR,ESCOLA SUL,15/03/2026\r\n"));
    EXPECT_TRUE(bytes.contains("\"FRQ - ESCOLA SUL\"")) << bytes.toStdString();
    EXPECT_TRUE(bytes.contains("CP,\"9999/9\",\"7\",\"1\",\"1\",\"2\",\"1\",\"C\",\"03/02/2026\",\"NULL\",\"9,75\",\""));

    QTemporaryDir pasta;
    const QString caminho = EscritorTransferencia::grava(pasta.path(), "ALUNO 2", bytes);
    EXPECT_TRUE(caminho.endsWith("/TROU-ALUNO 2.TXT"));
    const ArquivoLido a = LeitorTransferencia::leArquivo(caminho);
    ASSERT_EQ(a.cp.size(), 2);
    // The course-line period is history even though it is "current".
    const Recebimento r = grava(*norte_, a, {"ALUNO 2", "2026/1", "9999/9", "NOR"});
    EXPECT_TRUE(r.linhaHE.isEmpty());
    // Both lessons arrive under the new student code; the one without a mark stays null and shows
    // as a dash.
    EXPECT_EQ(noNorte(QStringLiteral("SELECT string_agg(iNumLic || ':' || coalesce(nNotBP::text, '-'), ',' ORDER BY iNumLic) "
                                     "FROM TbLicMatLV WHERE Cod_Alu = %1").arg(r.codAlu)),
              "1:9.75,2:-");
    EXPECT_EQ(noNorte(QStringLiteral("SELECT Flg_Mat || Via_HE FROM TbMatricula WHERE Cod_Alu = %1").arg(r.codAlu)), "TRS");
    // The folder is not created when it does not exist; the message gives the full path and the
    // system's reason.
    EXPECT_EQ(testsupport::recusa([&] { EscritorTransferencia::grava(pasta.path() + "/nao/existe", "X", bytes); }),
              QStringLiteral("Não foi possível gravar o arquivo de transferência \"%1/nao/existe/TROU-X.TXT\": "
                             "No such file or directory").arg(pasta.path()));
}
