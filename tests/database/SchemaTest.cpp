/*
 * Checks a built database against what the programs take for granted: the order of leading
 * columns, the existence of tables and the rows delivered with the schema. Two hand-kept lists
 * hold the expectations on structure, while those on rows stand inside the last test. Small
 * helpers read the catalogue or a single value through the fixture's administrator connection, and
 * both sides are turned into comma-joined text before they are compared, so a failure prints the
 * two lists whole. The tests here just read, so none depends on another having run. A deliberate
 * schema change has to be matched in these lists.
 */
#include "platform/db/Query.h"
#include "tests/support/TestDatabase.h"

#include <QMap>
#include <QSet>
#include <QStringList>

#include <string>
#include <vector>

using testsupport::DatabaseTest;

namespace {

// A table whose leading columns are addressed by position, and those columns in their order.
struct PositionalTable {
    // Written in the mixed case of the scripts; columnsOf folds it in its query, and the failure
    // message prints it as it stands here.
    QString table;
    // Runs from the table's first column without gaps, because entry i is compared with column i
    // of the table. A column that no program uses must therefore still be listed if a used one
    // follows it; leaving it out would shift the later names by one and fail the comparison.
    QStringList columns;
};

// The register screens bind their controls to the i-th column of their table, and the receiver of a transfer file
// takes each value by the position of its column; so these leading columns must keep their order. Columns after
// them are free. Names marked "unbound" are positions no program reads or writes by name: they only hold their
// place.
const std::vector<PositionalTable>& positionalTables()
{
    // Built once, on the first call, and handed out by reference afterwards. The order of the
    // tables carries no meaning, but the order of the names within a table is the very thing
    // tested. Remarks that give positions count from 1: in TbEscolas position 3 is sInf03, which
    // is index 2 of the list. When a program starts to address a further column by position,
    // lengthen the table's list up to that column; columns beyond the end of a list are not
    // compared.
    static const std::vector<PositionalTable> tables = {
        // Users and groups administration.
        {"TbGrpUsu", {"Cod_Grp", "Dsc_Grp", "Flg_GrpAdm"}},
        {"TbUsuarios",
         {"Cod_Usu", "Cod_Grp", "Cod_Pro", "Num_Cnt", "Nom_Usu", "Dsc_Snh", "Flg_Sit",
          "Obs_Usu"}},  // unbound
        // Branch registers.
        {"TbUnidades",
         {"Sgl_Uni", "Raz_Soc", "CGC", "Ins_Est", "Ins_Mun", "Nom_Ope", "End_Uni", "Bai", "Cid", "UF", "CEP", "Tel",
          "Cod_Cnt", "Nom_Dir", "Cod_Emp",
          "Obs_Uni",  // unbound
          "Num_ISF", "CodEmpBco", "AgCobBco", "CntCobBco", "DigCobBco", "CartCobBco", "sNumBco", "sNomBco"}},
        {"TbProfessor",
         {"Num_Rem",    "Cod_Pro",       "Nom_Cop",       "Nom_Hor",     "CTPS",       "Ser_CTPS",   "Flg_Sta",
          "Sgl_UniMae", "Flg_Sxo",       "Dat_Nas",       "End_Pro",     "Bai_Pro",    "Cid_Pro",    "Cod_UF",
          "CEP",        "Tel",           "Dsc_MeiTrp",    "Dsc_Nat",     "Dsc_Nac",    "Est_Civ",    "Num_Fih",
          "Esc_Cop",    "Num_RegMEC",    "Not_TOEFL",     "Ano_TOEFL",   "Dat_IniLcnMtn", "Dat_FimLcnMtn",
          "Not_Lit",    "Not_Did",       "Not_Lng",       "Flg_Dsp",     "Med_QV2",    "Ano_MesClu", "Num_RemQUIB",
          "Sgl_UniMaeQUIB",  // mother branch at the second company, bound by control only
          "Dsc_Obs",         // unbound
          "Dat_AdmAnu",      // admission date, bound by control only
          "Dsc_Fun",
          "Dsc_Email"}},  // e-mail, bound by control only
        {"TbDspProf",
         {"Num_Per", "Cod_Pro", "Flg_Seg", "Flg_Ter", "Flg_Qua", "Flg_Qui", "Flg_Sex", "Flg_Sab", "Flg_PX", "Flg_QB"}},
        // The exam-scale screen inserts its rows by position.
        {"TbEscalaProf",
         {"Num_Per", "Cod_Cur", "Num_Niv", "Num_Tur", "Tip_Prv", "Tip_Ecl", "Cod_Pro", "Dat_Lev", "Dat_Dev"}},
        {"TbCursos", {"Cod_Cur", "Cod_Idi", "Sgl_Cur", "Dsc_Cur", "Flg_Sit", "Tip_Cur"}},
        {"TbNiveis",
         {"Cod_Cur", "Num_Niv", "Cod_CDM", "Ord_Seq", "Sgl_Liv", "Flg_Sit", "Sgl_Niv", "Flg_Uni", "Tip_PrvMP",
          "Tip_PrvFP", "Num_PrvPer", "Not_Apr",
          "Dur_Aul",  // kept by the lesson-programme register, unbound here
          "Dsc_Obs",  // unbound
          "iQtdLicLV"}},
        {"TbEscolaridade", {"Cod_Esc", "Dsc_Esc"}},
        {"TbEscNiv", {"Cod_Esc", "Cod_Cur", "Num_Niv", "Per", "Obs", "Cur_Api"}},
        {"TbPlaConta", {"Sgl_Uni", "Num_Cnt", "Nom_Cnt", "Dsc_Cnt"}},
        {"TbOpeCaixa",
         {"Cod_Ope", "Dsc_Ope", "Dsc_His", "Num_CntDeb", "Num_CntCre", "Flg_Mtz", "Tip_Ope", "Flg_Per", "Flg_Idi",
          "Dsc_Obs",  // unbound
          "Cod_CFO"}},
        {"TbCFO",
         {"Cod_CFO", "Dsc_CFO", "Flg_ICMS", "Flg_IPI", "Flg_ISS", "Flg_IR",
          "Dsc_Obs",  // unbound
          "Flg_EntSai", "Dsc_InfCpl"}},
        // Positions 3-5, 7-12, 14 and 23-28 are unbound.
        {"TbEscolas",
         {"iCodEsc", "iCodBai", "sInf03",  "sInf04",  "sInf05", "sNomEsc", "sInf07", "sInf08", "sInf09", "sInf10",
          "sInf11",  "sInf12",  "sEnd",    "sInf14",  "sCid",   "sUF",     "sCEP",   "sCGC",   "sInsMun", "sInsEsd",
          "sInsMEC", "sTel",    "sInf23",  "sInf24",  "sInf25", "sInf26",  "sInf27", "sInf28"}},
        {"TbBairros", {"iCodBai", "sDscBai"}},
        {"TbSeries", {"sCodSer", "sDscSer"}},
        {"TbUF", {"Cod_UF", "Dsc_UF", "Alq_ICMSCtb", "Alq_ICMSNCtb"}},
        {"TbDespProfCurReg", {"Cod_Cur", "Num_Niv", "Let", "Fxa_Ini", "Fxa_Fim", "Vlr_TotPer"}},
        {"TbDespProfCurRev", {"Let", "Vlr_Hor"}},
        {"TbAtvExtra", {"Cod_Cur", "Txt_AtvExt"}},
        {"TbCtdCursos", {"Cod_Ctd", "Dsc_Ctd", "Txt_Ctd"}},
        {"TbSalas", {"Num_Sal"}},
        // Period set-up.
        {"TbPeriodos", {"Num_Per", "Dat_PriAul", "Dat_UltAul"}},
        {"TbTurmas",
         {"Num_Per",    "Cod_Cur",    "Num_Niv",    "Num_Tur",    "Cod_Pro",    "Num_Sal",    "Num_MaxVag",
          "Hor_Ini",    "Hor_Fim",    "Flg_DiaAul", "Dat_PriAul", "Dat_UltAul", "Dat_Can",    "Sal_MesInt",
          "Sal_PriAul",
          "Num_VagDsp", "Cod_EspHor", "Cod_DiaAul",  // unbound
          "Qtd_AulPvtPer", "Let_MedPro", "Flg_PgtPro", "Num_Itv", "Dat_IniLic", "Dat_FimLic",
          "Dsc_Obs",  // unbound
          "Sgl_Uni", "Cod_UF"}},
        {"TbTaxas", {"Cod_Tax", "Dsc_Tax", "Vlr_Tax"}},
        {"TbDatPrv1C", {"Num_Per", "Tip_Prv", "Flg_DiaAul", "Dat_Prv"}},
        {"TbDatPrv2C", {"Num_Per", "Tip_Prv", "Dat_Prv"}},
        {"TbGrpPrc", {"Cod_Grp", "Dsc_Grp"}},
        {"TbPrecos", {"Num_Per", "Cod_Grp", "Cod_Cur", "Num_Niv", "Dat_VigIni", "Vlr_Int", "sFlgMatAntLV"}},
        {"TbPlanoPgto",
         {"Num_Per", "Pla_Pgto", "Per_Acr", "Flg_TipCur",
          "Dsc_Obs",  // unbound
          "iDiaVntLV"}},
        {"TbProdutos",
         {"Cod_Prd", "Cod_Cur", "Num_Niv", "Cod_Liv7d", "Sgl_Tip", "Dsc_NF", "Prc_Vis", "Flg_TipPrd", "Flg_Cjt",
          "Dsc_Obs",  // unbound
          "Cod_Ori", "Cod_SitTrb", "Flg_Sit"}},
        {"TbDebCrePer",
         {"Num_Per", "Cod_Alu", "Cod_Cur", "Num_Niv", "Dat_DebCre", "Vlr_DebCre", "Flg_DebCre", "Dsc_Jus", "Cod_Usu"}},
        {"TbIsePar",
         {"Num_Per", "Cod_Alu", "Cod_Cur", "Num_Niv", "Num_Tur", "Pla_Pgto", "Num_Par", "Dsc_Jus", "Dat_Ise",
          "Cod_Usu"}},
        {"TbTipBolsa", {"Num_Per", "Cod_TipBol", "Nom_Cam", "Nom_Org", "Flg_Alt"}},
        // Admissions.
        {"TbLIEV",
         {"Num_Per", "Dat", "Flg_LIEV", "Nom_Alu", "Tel_Email", "End_Alu", "Bai_Alu", "Cid_Alu", "UF_Alu", "CEP_Alu",
          "Cod_Cur", "Num_Niv", "Num_Tur", "Flg_Tno", "Flg_DiaAul", "Pla_Pgto", "Rst_Con", "Dat_Con", "Cod_Usu"}},
        {"TbZizovAM",
         {"Num_Per", "Cod_AM", "Cod_Cur", "Cod_EmpZIZOV", "Num_Niv", "Sgl_Uni", "Dat_AM",
          "Cod_Alu",  // left empty in the binding
          "Nom_Alu", "Flg_Pgt", "Per_Dsc", "Dat_Mat", "Nom_Emi", "Num_Alt", "Dat_Cri"}},
        // Student records: individual record, school history and scholarship proof, and the transfer file's
        // individual-record and history lines.
        {"TbAlunos",
         {"Cod_Alu",    "Nom_Alu",    "Flg_Sxo",    "Dat_Nas",    "Sgl_Uni",    "Flg_Sit",   "Tel_Rsd",
          "Tel_Tra",    "Nom_Pai",    "Nom_Mae",    "Flg_Res",    "Nom_Res",    "Flg_SxoRes", "End_Res",
          "Bai_Res",    "Cid_Res",    "UF_Res",     "CEP_Res",    "Tel_RsdRes", "Tel_TraRes", "Num_CPFRes",
          "Dat_Cri",    "Num_Alt",    "Email_Res",  "Email_Alu",  "iCodEsc",    "sCodSer",    "Dat_AtuEsc",
          "Flg_Cob",    "Dsc_Cmt",    "sIdnAso",    "sSnhAso"}},
        {"TbMatricula",
         {"Num_Per",      "Cod_Cur",    "Num_Niv",     "Num_Tur",     "Cod_Alu",       "Flg_Uni",       "Sgl_Uni",
          "Nom_Fra",      "Flg_Mat",    "Flg_Fec",     "Flg_Apr",     "Not_MF",        "Cod_Coe",       "Pla_Pgto",
          "Dsc_TPM",      "Per_Des",    "Per_DesAdc1", "Per_DesAdc2", "Per_DesAdc3",   "Dat_ValPreMat", "Flg_MatDep",
          "Num_Fal",      "Num_FalCos", "Not_MedLic",  "Not_MPE",     "Not_MPO",       "Not_FE",        "Not_FO",
          "Not_NovMPO",   "Not_NovMPE", "Not_NovFE",   "Not_ILP",     "Not_ASS",       "Not_ClassPart", "Not_TermPaper",
          "Not_CompAR",   "Not_LGP",    "Not_Did",     "Not_MedTra",  "Not_MedPrv",    "Not_NovFO",     "Flg_ExeMP",
          "Flg_ExeF",     "Flg_PlnMP",  "Flg_PlnF",    "Cod_CoeLic",  "Flg_CGR",       "Flg_FF",        "Flg_CAA",
          "Sgl_UniAnt",   "Sgl_UniPro", "Dat_Cri",     "Num_Alt",     "Not_CCLSEsc",   "Not_CCLSOra",   "Via_HE",
          "Flg_OriCAA"}},
        {"TbFCB",
         {"Num_Per", "Cod_Cur", "Num_Niv", "Num_Tur", "Cod_Alu", "Cod_TipBol", "Dat_FCB", "Per_FCB", "Cod_Usu",
          "Dat_Cri",
          "Num_Alt",  // unbound
          "Nom_EmpEsc"}},
        // Class operations; the course-line lessons are also a line of the transfer file.
        {"TbFaltaAlu", {"Num_Per", "Cod_Cur", "Num_Niv", "Num_Tur", "Cod_Alu", "Dat_Aul"}},
        {"TbFPATurma",
         {"Num_Per", "Cod_Cur", "Num_Niv", "Num_Tur", "Num_Aul", "Cod_FPA", "Num_SubAul", "Num_Lic", "Dur_Atv",
          "Tip_Atv", "Dat_Aul", "Dsc_UltIte", "Dsc_And"}},
        {"TbRit",
         {"Num_Per", "Cod_Cur", "Num_Niv", "Num_Tur", "Cod_Alu", "Dat_Irg", "Cod_RIT", "Dsc_Irg", "Dsc_PrvSug",
          "Dat_PrvSug", "Dsc_Prv", "Dat_Prv", "Num_LicAtr"}},
        {"TbAgendas", {"Flg_DirSec", "Mes", "Ord_Seq", "Dat_Ref", "Dat_Rea", "Dsc_Ass"}},
        {"TbFuncionarios",
         {"Num_REM", "Nom_Func", "Dat_Nas", "Hor_Ini1Exp", "Hor_Fim1Exp", "Hor_Ini2Exp", "Hor_Fim2Exp",
          "Hor_Ini1ExpSab", "Hor_Fim1ExpSab", "Hor_Ini2ExpSab", "Hor_Fim2ExpSab", "Dsc_Fun",
          "Dat_Cri", "Num_Alt",  // skipped by the binding
          "CTPS", "Ser_CTPS"}},
        {"TbLicMatLV",
         {"Num_Per", "Cod_Cur", "Num_Niv", "Num_Tur", "Cod_Alu", "iNumLic", "sFlgSit", "dDatIni", "dDatFim", "nNotBP",
          "nNotRT", "nNotAO", "nNotAD", "sFlgEX", "nNotEX", "sFlgLC", "nNotFin"}},
    };
    return tables;
}

// Every table the programs read or write.
const QStringList& usedTables()
{
    // The order is free, since each name is looked up by itself, and a name entered twice would
    // merely be looked up twice. A table that a program begins to use has to be added here, or its
    // absence from the build would go unnoticed by this check. The spelling is what the failure
    // message shows; the comparison ignores case.
    static const QStringList tables = {
        "TbAcessos",        "TbAgendas",         "TbAlunos",         "TbAtaPrvOral",     "TbAtuEst",
        "TbAtvExtra",       "TbAulaExtra",       "TbAulasDadas",     "TbAvalProf",       "TbBairros",
        "TbBCX",            "TbCadeia",          "TbCCF",            "TbCCT",            "TbCDM",
        "TbCDP",            "TbCertificados",    "TbCFO",            "TbCheques",        "TbConfEtq",
        "TbCoPrvPgt",       "TbCorrecao2CNC",    "TbCPB",            "TbCpd",            "TbCtdCursos",
        "TbCurEsp",         "TbCurExtProf",      "TbCurMetProf",     "TbCursos",         "TbDatPrv1C",
        "TbDatPrv2C",       "TbDatSemAula",      "TbDatVen",         "TbDebCrePer",      "TbDespProfCurReg",
        "TbDespProfCurRegTen", "TbDespProfCurRev", "TbDicas",        "TbDipCurso",       "TbDiplomas",
        "TbDspProf",        "TbDspProfLV",       "TbDspTurProf",     "TbEAI",            "TbEAN1",
        "TbEAN2",           "TbECMP",            "TbEDMA",           "TbEDN",            "TbEMAMEG",
        "TbEMAMEN",         "TbEMD",             "TbEMIS",           "TbEMLV",           "TbEmpZIZOV",
        "TbENNA",           "TbEOR",             "TbEPP",            "TbERN",            "TbEscalaProf",
        "TbEscNiv",         "TbEscolaridade",    "TbEscolas",        "TbETIP",           "TbExcDatPrv",
        "TbExpeProf",       "TbFaltaAlu",        "TbFaltFunc",       "TbFaltProf",       "TbFCB",
        "TbFCE",            "TbFF",              "TbFPA",            "TbFPATurma",       "TbFTM",
        "TbFTT",            "TbFuncionarios",    "TbFuncoes",        "TbFxaRemVar",      "TbGrpPrc",
        "TbGrpUni",         "TbGrpUsu",          "TbHistDifCaixa",   "TbIdiomas",        "TbIFOPFunc",
        "TbIFOPFuncDat",    "TbIFOPProfDes",     "TbIFOPProfPag",    "TbIsePar",         "TbLicMatLV",
        "TbLIEV",           "TbLogAtd",          "TbLoteDepChq",     "TbMatricula",      "TbMovBcx",
        "TbMovEtq",         "TbNFCanceladas",    "TbNFEmitida",      "TbNivDelERN",      "TbNiveis",
        "TbNotPegPO",       "TbOpeCaixa",        "TbOpeCaixaPadrao", "TbPacMat",         "TbParametros",
        "TbPeriodos",       "TbPlaConta",        "TbPlaContaPadrao", "TbPlanoPgto",      "TbPMC",
        "TbPrecos",         "TbProdutos",        "TbProdutosNFEmi",  "TbProfessor",      "TbProfIdioma",
        "TbProfNiv",        "TbProfUni",         "TbPromoProf",      "TbPrvOral",        "TbRelZIZOV",
        "TbRelZIZOVAulasDadas", "TbRelZIZOVBalanco", "TbRelZIZOVFaltaAlu", "TbRemBco",   "TbRetBco",
        "TbRetBcoErro",     "TbRit",             "TbRstControles",   "TbSalas",          "TbSaldoBCX",
        "TbSaldoDebCre",    "TbSaldoEtq",        "TbSaldoPro",       "TbSequencias",     "TbSeries",
        "TbServicosNFEmi",  "TbSesAgn",          "TbSesAgnLV",       "TbTaxas",          "TbTaxasPagas",
        "TbTipBolsa",       "TbTROU",            "TbTurmas",         "TbUF",             "TbUnidades",
        "TbUsuarios",       "TbValorAcuPago",    "TbZizovAM",
    };
    return tables;
}

// Gives a new list of the same length and order, which the column test relies on: it takes the
// length of the lowered expectation as the number of leading columns to compare. Both sides go
// through here, so the mixed case of the lists above meets the folded names of the catalogue.
QStringList lowered(const QStringList& names)
{
    QStringList out;
    for (const QString& n : names) out << n.toLower();
    return out;
}

// Unquoted identifiers are stored folded to lower case.
QStringList columnsOf(db::Connection& c, const QString& table)
{
    // The ordering by ordinal_position is essential, because without it the server may return the
    // columns in any order and the test would mean nothing. Just the sequence is kept, not the
    // numbers: a dropped column leaves a gap in ordinal_position, and the columns after it move up
    // in the result. A table that does not exist gives an empty list, not an error. The schema
    // filter keeps a table of the same name in another schema out of the result.
    db::Query q(c,
                "SELECT column_name FROM information_schema.columns "
                "WHERE table_schema = 'dbo' AND table_name = lower(:Tabela) ORDER BY ordinal_position");
    q.bind("Tabela", table).exec();
    QStringList columns;
    while (q.next()) columns << q.value(0).asString();
    return columns;
}

// Qt strings as text that test failures print readably.
std::string text(const QStringList& list) { return list.join(',').toStdString(); }

// Reads the first column of the first row and ignores further rows, which is why callers that
// check a set of rows fold it into one value with string_agg or count. A query without rows gives
// empty text, so an expectation of some text then fails as an ordinary mismatch. The SQL is run as
// given, with no parameters bound.
std::string singleText(db::Connection& c, const QString& sql)
{
    db::Query q(c, sql);
    q.exec();
    return q.first() ? q.value(0).asString().toStdString() : std::string();
}

}  // namespace

// Adds nothing to the fixture; it gives these tests their own suite name, which TEST_F takes from
// the class, and passes on the administrator connection.
class SchemaTest : public DatabaseTest {};

// Compares prefixes, so a table may grow at its end but not in front of or between the listed
// columns. For TbUF four names are expected: a fifth column added last is cut off by mid(0, 4) and
// the test passes, whereas a new column in second place pushes Dsc_UF to third and fails it.
TEST_F(SchemaTest, PositionallyAddressedTablesKeepTheirLeadingColumnOrder)
{
    for (const PositionalTable& t : positionalTables()) {
        const QStringList actual = lowered(columnsOf(*adminConnection, t.table));
        const QStringList expected = lowered(t.columns);
        // When the table has fewer columns than expected, mid returns what there is, so a short or
        // absent table shows up as a difference and not as an access out of range. EXPECT_EQ lets
        // the loop go on, and one run reports each table that differs, named by the streamed text.
        EXPECT_EQ(text(actual.mid(0, expected.size())), text(expected)) << t.table.toStdString();
    }
}

// Gathers the names present in one query and looks the expected ones up in that set. Tables in the
// database that are not on the list are no failure.
TEST_F(SchemaTest, EveryTableTheProgramsUseExists)
{
    // The filter on BASE TABLE leaves views out, so a view bearing the name of a listed table does
    // not stand in for it. PostgreSQL shows in information_schema just the objects the connected
    // role owns or has some right on; a role with fewer rights could see an existing table as
    // missing.
    db::Query q(*adminConnection,
                "SELECT table_name FROM information_schema.tables "
                "WHERE table_schema = 'dbo' AND table_type = 'BASE TABLE'");
    q.exec();
    QSet<QString> present;
    while (q.next()) present.insert(q.value(0).asString().toLower());

    // Collected first and asserted once, so that the message names all the absent tables together.
    QStringList missing;
    for (const QString& t : usedTables())
        if (!present.contains(t.toLower())) missing << t;
    EXPECT_TRUE(missing.isEmpty()) << "missing tables: " << missing.join(", ").toStdString();
}

// Most comparisons are exact: a row added to or removed from the states, the course topics or the
// system operations must be followed here. The languages are filtered to three codes, so further
// languages are allowed. Topics are joined as text but sorted by the column itself, which puts 10
// after 9 and not after 1. The counter's "1:0" stands for one row whose value is 0; an empty table
// would make min null, and with it the whole concatenation. Table names carry no schema, so the
// connection's search path has to find them.
TEST_F(SchemaTest, ReferenceRowsAreDeliveredWithTheDatabase)
{
    db::Connection& c = *adminConnection;

    // Joining the sorted codes makes one comparison cover a missing, an extra and a repeated state
    // alike.
    EXPECT_EQ(singleText(c, "SELECT string_agg(Cod_UF, ',' ORDER BY Cod_UF) FROM TbUF"),
              "AC,AL,AM,AP,BA,CE,DF,ES,GO,MA,MG,MS,MT,PA,PB,PE,PI,PR,RJ,RN,RO,RR,RS,SC,SE,SP,TO");

    // The statistics and labels select languages by these codes.
    EXPECT_EQ(singleText(c, "SELECT string_agg(Cod_Idi, ',' ORDER BY Cod_Idi) FROM TbIdiomas "
                            "WHERE Cod_Idi IN ('I', 'E', 'P')"),
              "E,I,P");

    // One system operation (code below 100) per operation type, described by the type's fixed text.
    const QMap<QString, QString> operationTypes = {
        {"RM", "RECEBIMENTO DE MENSALIDADES - CURSOS REGULARES"},
        {"RL", "RECEBIMENTO DE LIVROS"},
        {"RP", "RECEBIMENTO DE OUTROS PRODUTOS"},
        {"RT", "RECEBIMENTO DE TAXAS"},
        {"RU", "MULTAS DE MENSALIDADES"},
        {"DM", "DEVOLUÇÃO DE MENSALIDADES - CURSOS REGULARES"},
        {"DT", "DEVOLUÇÃO DE TAXAS"},
        {"DP", "DEVOLUÇÃO DE OUTROS PRODUTOS"},
        {"DL", "DEVOLUÇÃO DE LIVROS"},
        {"DC", "DEPÓSITOS PARA DG/BANCO - Tolbrin"},
        {"DD", "DEPÓSITOS PARA DG/BANCO - CAIXA"},
        {"DE", "DEVOLUÇÃO DE ESTOQUE"},
        {"PD", "PAGAMENTOS DIVERSOS"},
        {"CD", "RECEBER CHEQUE DEVOLVIDO"},
        {"CI", "BAIXAR CHEQUE INCOBRÁVEL"},
        {"CM", "DIFERENÇA DE CAIXA A MAIOR"},
        {"TB", "RESSARCIMENTO DESP. REG. COBRANCA BANCARIA"},
        {"TC", "TRANSFERIR CHEQUES PRÉ-DATADOS - FECHAR ACX BCX"},
        {"TE", "TRANSFERÊNCIA DE ESTOQUE"},
        {"TS", "TRANSFERÊNCIA DE SALDO ENTRE BCX"},
        {"RF", "RECEBIMENTO DE MENSALIDADES - CURSO LV"},
        {"DF", "DEVOLUÇÃO DE MENSALIDADES - CURSO LV"},
    };
    // Keeps a list for each type, not a single text, so that a second operation of the same type
    // stays visible. Two rows of type RL would be joined with a comma and no longer equal the one
    // expected description.
    QMap<QString, QStringList> delivered;
    // Operations with codes from 100 up are left out, so they may repeat a type or use another
    // one. No ORDER BY is needed: the map sorts by type, and a type with more than one row fails
    // whatever the order of its rows.
    db::Query ops(c, "SELECT Tip_Ope, Dsc_Ope FROM TbOpeCaixa WHERE Cod_Ope < 100");
    ops.exec();
    while (ops.next()) delivered[ops.value("Tip_Ope").asString()] << ops.value("Dsc_Ope").asString();
    // QMap returns its keys sorted, so both sides line up as CD,CI,CM and so on, however the rows
    // arrived. This catches a delivered type that is not expected, which the loop below would miss
    // because it walks the expected types.
    EXPECT_EQ(text(delivered.keys()), text(operationTypes.keys()));
    // value() gives an empty list for a type that was not delivered, without adding it to the map,
    // so the comparison fails with the type's code in the message. Since this also proves a single
    // RF row below 100, the query after the loop can read its Flg_Per without an aggregate.
    for (auto it = operationTypes.cbegin(); it != operationTypes.cend(); ++it)
        EXPECT_EQ(text(delivered.value(it.key())), it.value().toStdString()) << it.key().toStdString();
    // The course-line receipt belongs to the course line's term number.
    EXPECT_EQ(singleText(c, "SELECT Flg_Per FROM TbOpeCaixa WHERE Tip_Ope = 'RF' AND Cod_Ope < 100"), "9");

    // The course-content viewers open these topics by code.
    EXPECT_EQ(singleText(c, "SELECT string_agg(Cod_Ctd::text, ',' ORDER BY Cod_Ctd) FROM TbCtdCursos"),
              "1,2,3,4,5,6,7,8,9,10,11,12");

    // Return processing reads and raises the one counter row.
    EXPECT_EQ(singleText(c, "SELECT count(*) || ':' || min(CodSeqRetAux) FROM TbSequencias"), "1:0");
}
