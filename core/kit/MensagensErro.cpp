/*
 * Turns exceptions from database work into Portuguese text for the user and finds which columns or
 * tables a failure concerns. Mensagem sorts the failure: an exception of another type, or one with
 * no SQLSTATE, keeps its text; a message from the program's own server functions is shown cleaned;
 * the rest is logged and reworded from the SQLSTATE, first by valorRecusado and then by porClasse.
 * The map behind telas() is shared by RegistraTela and TelaDaTabela, so that MensagemEmUso speaks
 * of screens. TabelasQueUsam supplies the tables for that message, and ColunasDoErro the columns
 * that lead a caller to a field's caption.
 */
#include "core/kit/MensagensErro.h"

#include "platform/db/Query.h"
#include "platform/ui/Prompts.h"

#include <QHash>
#include <QRegularExpression>
#include <QtDebug>

namespace erros {

namespace {

// Kept as a constant because EmUsoPorOutraEstacao recognises a lock failure by comparing
// porClasse's answer with this text. Giving it to another class of error would make that class
// count as a lock too.
const QString kEmUsoPorOutraEstacao = QStringLiteral(
    "Este registro está em uso por outra estação de trabalho.\nAguarde alguns instantes e tente novamente.");

// The screens of the tables that refer to the registers' rows (see TbVinculos); areas add their own.
QHash<QString, QString>& telas()
{
    // Built on the first call and kept for the life of the program. REGISTER_TABLE_SCREEN runs
    // during the static initialisation of other units, whose order is not defined, and a
    // namespace-scope map might not exist yet at that moment.
    static QHash<QString, QString> mapa = [] {
        const struct {
            const char* tabela;
            const char* tela;
        } nativas[] = {
            {"TbUnidades", "FILIAIS DO GRUPO"},
            {"TbUF", "UNIDADES DA FEDERAÇÃO"},
            {"TbSalas", "SALAS DE AULA"},
            {"TbCursos", "CURSOS E NÍVEIS"},
            {"TbNiveis", "CURSOS E NÍVEIS"},
            {"TbPeriodos", "CADASTRO INICIAL"},
            {"TbDatSemAula", "CADASTRO INICIAL"},
            {"TbParametros", "CADASTRO INICIAL"},
            {"TbTurmas", "TURMAS"},
            {"TbAulaExtra", "AULAS EXTRAS DAS TURMAS"},
            {"TbProfessor", "PROFESSORES"},
            {"TbProfNiv", "PROFESSORES"},
            {"TbProfUni", "PROFESSORES"},
            {"TbProfIdioma", "PROFESSORES"},
            {"TbDspTurProf", "PROFESSORES"},
            {"TbDspProf", "PROFESSORES PARA SUBSTITUIÇÃO"},
            {"TbEscalaProf", "ESCALAS DE PROVAS DOS PROFESSORES"},
            {"TbDipCurso", "CURSOS E NÍVEIS"},
            {"TbEscNiv", "NÍVEIS POR ESCOLARIDADE"},
            {"TbDespProfCurReg", "DESPESAS COM PROFESSORES"},
            {"TbCurEsp", "CURSOS ESPECIAIS"},
            {"TbCertificados", "MODELOS DE CERTIFICADOS"},
            {"TbAtvExtra", "ATIVIDADES EXTRAS"},
            {"TbDatPrv1C", "DATAS DE PROVAS"},
            {"TbDatPrv2C", "DATAS DE PROVAS"},
            {"TbExcDatPrv", "DATAS DE PROVAS"},
            {"TbFPA", "PROGRAMAÇÃO DE AULAS"},
            {"TbGrpUni", "GRUPOS DE FILIAIS POR MENSALIDADE"},
            {"TbPrecos", "MENSALIDADES DE GRUPOS DE FILIAIS"},
            {"TbPlanoPgto", "PLANOS DE PAGAMENTO"},
            {"TbDatVen", "PLANOS DE PAGAMENTO"},
            {"TbProdutos", "PREÇOS DE LIVROS E PRODUTOS"},
            {"TbDebCrePer", "DÉBITOS E CRÉDITOS DO PERÍODO"},
            {"TbSaldoDebCre", "DÉBITOS E CRÉDITOS DO PERÍODO"},
            {"TbIsePar", "ISENÇÕES DE PARCELAS"},
            {"TbTipBolsa", "TIPOS DE BOLSA"},
            {"TbCoPrvPgt", "CONDIÇÃO DE PAGAMENTO DAS PROVAS"},
            {"TbPlaConta", "PLANO DE CONTAS"},
            {"TbAlunos", "ALUNOS"},
            {"TbMatricula", "MATRÍCULAS"},
            {"TbFF", "PARCELAS DOS ALUNOS"},
            {"TbFTT", "TRANSFERÊNCIAS DE TURMA"},
            {"TbValorAcuPago", "MATRÍCULAS"},
            {"TbPacMat", "PACOTES DE MATRÍCULAS"},
            {"TbPMC", "PRÉ-MATRÍCULA COLETIVA"},
            {"TbLogAtd", "NIVELAMENTO"},
            {"TbCCT", "CONTROLE DE TESTES DE CLASSIFICAÇÃO"},
            {"TbLIEV", "LISTA DE INTERESSADOS"},
            {"TbZizovAM", "AUTORIZAÇÕES DE EMPRESAS"},
            {"TbFCB", "COMPROVANTES DE BOLSA"},
            {"TbCPB", "CADEIA DE PARENTES"},
            {"TbFTM", "TRANCAMENTOS DE MATRÍCULA"},
            {"TbTROU", "TRANSFERÊNCIAS DE ALUNOS"},
            {"TbBCX", "BOLETINS DE CAIXA"},
            {"TbCCF", "CAIXA"},
            {"TbCpd", "CAIXA"},
            {"TbMovEtq", "ESTOQUE"},
            {"TbNFCanceladas", "NOTAS FISCAIS"},
            {"TbServicosNFEmi", "NOTAS FISCAIS"},
            {"TbAulasDadas", "AULAS DADAS"},
            {"TbFaltaAlu", "FALTAS DOS ALUNOS"},
            {"TbFPATurma", "PROGRAMAÇÃO DE AULAS DAS TURMAS"},
            {"TbFCE", "CONTROLE DE PROVAS"},
            {"TbPrvOral", "PROVAS ORAIS"},
            {"TbAtaPrvOral", "PROVAS ORAIS"},
            {"TbNotPegPO", "PROVAS ORAIS"},
            {"TbRit", "IRREGULARIDADES"},
            {"TbLicMatLV", "LIÇÕES LIRVANE"},
            {"TbSesAgnLV", "AGENDA LIRVANE"},
            {"TbFaltProf", "FALTAS DOS PROFESSORES"},
            {"TbFaltFunc", "AFA - ATRASOS E FALTAS DA ADMINISTRAÇÃO"},
            {"TbIFOPProfPag", "IFOP - PAGAMENTO DE PROFESSORES"},
            {"TbIFOPProfDes", "IFOP - PAGAMENTO DE PROFESSORES"},
            {"TbRetBcoErro", "RETORNO DA COBRANÇA BANCÁRIA"},
            {"TbAtuEst", "ESTATÍSTICAS"},
            {"TbEAI", "ESTATÍSTICAS"},
            {"TbEAN1", "ESTATÍSTICAS"},
            {"TbEAN2", "ESTATÍSTICAS"},
            {"TbECMP", "ESTATÍSTICAS"},
            {"TbEDMA", "ESTATÍSTICAS"},
            {"TbEDN", "ESTATÍSTICAS"},
            {"TbEMAMEG", "ESTATÍSTICAS"},
            {"TbEMAMEN", "ESTATÍSTICAS"},
            {"TbEMD", "ESTATÍSTICAS"},
            {"TbEMLV", "ESTATÍSTICAS"},
            {"TbEMIS", "ESTATÍSTICAS"},
            {"TbENNA", "ESTATÍSTICAS"},
            {"TbEOR", "ESTATÍSTICAS"},
            {"TbEPP", "ESTATÍSTICAS"},
            {"TbERN", "ESTATÍSTICAS"},
            {"TbETIP", "ESTATÍSTICAS"},
            {"TbNivDelERN", "ESTATÍSTICAS"},
            {"TbCDP", "CUSTO DOS PROFESSORES"},
            {"TbDespProfCurRegTen", "CUSTO DOS PROFESSORES"},
            {"TbRstControles", "RESULTADOS DOS CONTROLES"},
            {"TbCorrecao2CNC", "CORREÇÃO DE PROVAS"},
            {"TbFxaRemVar", "FAIXAS DE REMUNERAÇÃO"},
            {"TbRelZIZOV", "RELATÓRIOS ZIZOV"},
            {"TbRelZIZOVAulasDadas", "RELATÓRIOS ZIZOV"},
            {"TbRelZIZOVBalanco", "RELATÓRIOS ZIZOV"},
            {"TbRelZIZOVFaltaAlu", "RELATÓRIOS ZIZOV"},
        };
        QHash<QString, QString> m;
        // Keys go in lower case, as RegistraTela and TelaDaTabela fold theirs; a key with a
        // capital letter would not be found. The literals are read as UTF-8 because the screen
        // names carry accents.
        for (const auto& n : nativas)
            m.insert(QString::fromUtf8(n.tabela).toLower(), QString::fromUtf8(n.tela));
        return m;
    }();
    // A reference, so that RegistraTela's insert changes the one shared map.
    return mapa;
}

// The server's primary message: the driver's text may carry the severity before it ("ERROR:  "), the
// context after it and the SQLSTATE at its end.
QString primaria(const QString& texto)
{
    static const QRegularExpression severidade(QStringLiteral("^(ERRO|ERROR|FATAL|PANIC|PÂNICO):\\s+"));
    static const QRegularExpression estado(QStringLiteral("\\s*\\([0-9A-Z]{5}\\)$"));
    // The first line is cut out before the patterns run, because the SQLSTATE pattern is anchored
    // to the end of what is left. For example, "ERROR:  value too long (22001)" followed by a
    // context line becomes "value too long (22001)" without the severity and then "value too
    // long".
    QString linha = texto.trimmed().section('\n', 0, 0).trimmed();
    linha.remove(severidade);
    linha.remove(estado);
    return linha;
}

// The server writes its own primary messages starting in lower case (in every language it speaks); ours
// (RAISE EXCEPTION in our functions, the data layer's texts) start with a capital and are shown as written. A
// plain RAISE (P0001) is only ever ours, whatever its first character (a number, a quote).
bool eMensagemNossa(const QString& estado, const QString& texto)
{
    // The empty test comes first because at(0) needs at least one character. A text such as "3
    // parcelas em aberto" has no capital at its start and passes only by P0001.
    return !texto.isEmpty() && (estado == QLatin1String("P0001") || texto.at(0).isUpper());
}

// The value the server's text quotes ('value "2147483648" is out of range', 'invalid input syntax for type
// date: "x"'), in any of its languages.
QString valorCitado(const QString& texto)
{
    // Takes the first quoted piece only. With no quotes, or with nothing between them, the result
    // is empty, and valorRecusado then falls back to its wording without a value.
    static const QRegularExpression citado(QStringLiteral("\"([^\"]*)\""));
    return citado.match(texto).captured(1);
}

// Bad input, named by its field's caption or else by the value the server quotes; empty for another class.
QString valorRecusado(const QString& estado, const QString& campo, const QString& valor)
{
    static const QString confira = QStringLiteral("\nConfira os dados e grave novamente.");
    // A check violation (23514) does not use valor: what PostgreSQL quotes first there is the name
    // of the table, which the user must not be shown.
    if (estado == QLatin1String("23514"))
        return campo.isEmpty() ? QStringLiteral("Valor não permitido em um dos campos.") + confira
                               : QStringLiteral("Valor não permitido em %1.").arg(campo) + confira;
    // Numeric value out of range. The caption wins over the quoted value: with campo empty and
    // valor "2147483648" the text names that number, and with both empty it speaks of "um número".
    if (estado == QLatin1String("22003")) {
        if (!campo.isEmpty())
            return QStringLiteral("O número informado em %1 está fora do limite do campo.").arg(campo) + confira;
        return valor.isEmpty() ? QStringLiteral("Um número está fora do limite do campo.") + confira
                               : QStringLiteral("O número %1 está fora do limite do campo.").arg(valor) + confira;
    }
    // Text too long (22001) has its own wording in porClasse. This test must stay ahead of the
    // "22" prefix below, which would otherwise take it as an invalid value.
    if (estado == QLatin1String("22001"))
        return {};
    // The rest of the data exception class, such as 22P02: a typed "12x" quoted by the server
    // gives 'Valor inválido: "12x".' when no caption is known.
    if (estado.startsWith(QLatin1String("22"))) {
        if (!campo.isEmpty())
            return QStringLiteral("Valor inválido em %1.").arg(campo) + confira;
        return valor.isEmpty() ? QStringLiteral("Valor inválido em um dos campos.") + confira
                               : QStringLiteral("Valor inválido: \"%1\".").arg(valor) + confira;
    }
    return {};
}

// The last resort of Mensagem: it ends in a general sentence, so its result is not empty for any
// SQLSTATE. The operation matters only to foreign-key failures, which is why EmUsoPorOutraEstacao
// can pass either one.
QString porClasse(const QString& estado, Operacao op)
{
    if (estado == QLatin1String("23505"))
        return QStringLiteral("Registro já cadastrado: já existe outro com a mesma chave.\nConfira os dados digitados.");
    // On a delete the rows that refer to this one block it, but their tables are not known here,
    // so the empty list makes MensagemEmUso use its neutral description. On a save the code typed
    // has no row to refer to.
    if (estado == QLatin1String("23503"))
        return op == Operacao::Exclusao
                   ? MensagemEmUso({})
                   : QStringLiteral("Gravação não permitida: um código informado não está cadastrado.\nConfira os dados digitados.");
    if (estado == QLatin1String("23502"))
        return QStringLiteral("Campo obrigatório não preenchido.\nConfira os dados e grave novamente.");
    if (estado == QLatin1String("22001"))
        return QStringLiteral("Um texto é maior do que o campo permite.\nAbrevie-o e grave novamente.");
    // Lock not available, deadlock detected and serialization failure share one text because the
    // remedy is the same: wait and try again.
    if (estado == QLatin1String("55P03") || estado == QLatin1String("40P01") || estado == QLatin1String("40001"))
        return kEmUsoPorOutraEstacao;
    if (estado == QLatin1String("42501"))
        return QStringLiteral("Você não tem permissão para esta operação.\nFale com o administrador do sistema.");
    // Class 08 holds the connection exceptions, and codes starting with 57P report a server that
    // is shutting down or not accepting connections. The session is gone in these cases, hence the
    // advice to enter again rather than retry.
    if (estado.startsWith(QLatin1String("08")) || estado.startsWith(QLatin1String("57P")))
        return QStringLiteral("A conexão com o banco de dados foi perdida.\nFeche o programa e entre novamente.");
    return QStringLiteral("Não foi possível concluir a operação no banco de dados.\n"
                          "Tente novamente; se o erro continuar, fale com o suporte.");
}

}  // namespace

QString Mensagem(const std::exception& e, Operacao op, const QString& campo)
{
    const auto* dbe = dynamic_cast<const db::DbError*>(&e);
    // Not a database error: its own text is shown, read as UTF-8, and op and campo play no part.
    if (!dbe)
        return QString::fromUtf8(e.what());
    const QString& estado = dbe->sqlState();
    // Without an SQLSTATE the error did not come from the server but from the data layer, whose
    // text is already meant for the user. It is returned whole, without the clean-up of primaria.
    if (estado.isEmpty())
        return dbe->message();
    // The lock wait is ours to word even when a function raised it.
    const QString texto = primaria(dbe->message());
    if (eMensagemNossa(estado, texto) && estado != QLatin1String("55P03"))
        return texto;
    // From here on the user sees other words, so the server's full message goes to the log, which
    // is where the cause can still be read.
    qWarning().noquote() << "Erro do banco de dados" << estado << dbe->message();
    // The quoted value is taken from the cleaned first line, so quotes in the context lines cannot
    // be mistaken for it. An empty answer means that the state is not one of bad input, and
    // porClasse decides.
    const QString recusado = valorRecusado(estado, campo, valorCitado(texto));
    return recusado.isEmpty() ? porClasse(estado, op) : recusado;
}

void Mostra(const std::exception& e, Operacao op, const QString& campo) { ui::Prompts::error(Mensagem(e, op, campo)); }

QStringList ColunasDoErro(db::Connection& c, const db::DbError& e)
{
    // A column reported by the server, as for a not-null failure, answers the question without a
    // query.
    if (!e.column().isEmpty())
        return {e.column()};
    // A constraint name need not be unique in PostgreSQL, so without the table beside it the
    // catalogue could point to the wrong columns.
    if (e.constraint().isEmpty() || e.table().isEmpty())
        return {};
    QStringList colunas;
    try {
        // conkey holds the column numbers of the constraint, and array_position returns them in
        // the order the constraint declares them, which need not be the table's. Only tables of
        // the schema dbo are considered; one elsewhere gives an empty list.
        db::Query q(c, R"(SELECT a.attname::text
  FROM pg_catalog.pg_constraint k
  JOIN pg_catalog.pg_class t ON t.oid = k.conrelid
  JOIN pg_catalog.pg_attribute a ON a.attrelid = k.conrelid AND a.attnum = ANY (k.conkey)
 WHERE k.conname = :Restricao AND t.relname = :Tabela AND t.relnamespace = 'dbo'::regnamespace
 ORDER BY array_position(k.conkey, a.attnum))");
        // This runs while another error is being handled, so a failure here is swallowed rather
        // than allowed to replace the first one. After an error PostgreSQL refuses further
        // statements until the rollback, which is why the rollback has to come before this call.
        q.bind("Restricao", e.constraint()).bind("Tabela", e.table()).exec();
        while (q.next())
            colunas << q.value(0).asString();
    } catch (const db::DbError&) {
        // Without the catalogue the message names no field.
    }
    return colunas;
}

bool EmUsoPorOutraEstacao(const std::exception& e)
{
    const auto* dbe = dynamic_cast<const db::DbError*>(&e);
    // An exception of another type gives false. The comparison covers each SQLSTATE that porClasse
    // words as a lock, so the two cannot drift apart.
    return dbe && porClasse(dbe->sqlState(), Operacao::Gravacao) == kEmUsoPorOutraEstacao;
}

// A later registration of the same table replaces the earlier screen, the built-in ones included.
void RegistraTela(const QString& tabela, const QString& tela) { telas().insert(tabela.toLower(), tela); }

QString TelaDaTabela(const QString& tabela)
{
    // The fallback also answers an empty name, on which MensagemEmUso relies.
    return telas().value(tabela.toLower(), QStringLiteral("outro cadastro do sistema"));
}

QString MensagemEmUso(const QStringList& tabelas)
{
    QStringList nomes;
    for (const QString& t : tabelas) {
        const QString tela = TelaDaTabela(t);
        // Several tables may belong to one screen: TbProfNiv and TbProfUni both give PROFESSORES,
        // which is then listed once, at its first place.
        if (!nomes.contains(tela))
            nomes << tela;
    }
    // With no tables given, the sentence still needs a subject, and the neutral description
    // supplies it.
    if (nomes.isEmpty())
        nomes << TelaDaTabela({});
    // Commas between the names and " e " before the last: two screens read "TURMAS e ALUNOS",
    // three read "TURMAS, PROFESSORES e ALUNOS". A single name is taken apart because the general
    // form would put " e " before it.
    const QString lista = nomes.size() == 1 ? nomes.first() : nomes.mid(0, nomes.size() - 1).join(", ") + " e " + nomes.last();
    return QStringLiteral("Exclusão não permitida: este registro está em uso em %1.\n"
                          "Exclua ou altere antes o que o utiliza.")
        .arg(lista);
}

QStringList TabelasQueUsam(db::Connection& c, const QString& tabela, const QString& registroJson)
{
    // The server does the search, from the record sent as JSON. Errors are not caught here: they
    // reach the caller as exceptions, so an empty list means that the query ran and returned no
    // table.
    db::Query q(c, "SELECT Tabela FROM dbo.FnTabelasQueUsam(:Tab, CAST(:Reg AS jsonb)) AS Tabela");
    q.bind("Tab", tabela).bind("Reg", registroJson).exec();
    QStringList tabelas;
    while (q.next())
        tabelas << q.value(0).asString();
    return tabelas;
}

}  // namespace erros
