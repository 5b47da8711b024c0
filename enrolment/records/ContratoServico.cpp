/*
 * Builds a student's service contract from a document template and saves it in the contracts
 * folder. Gera drives the run: class selection, the database reads of Prepara, the template and
 * target name, the completion dialog, and last the document itself. The gathered values travel in
 * one Dados, which Substituicoes turns into placeholder and text pairs for office::PreencheModelo.
 * A step ends the run early by throwing, Parada for a plain notice and a standard exception for an
 * error, and Gera shows either one to the user.
 */
#include "enrolment/records/ContratoServico.h"

#include "core/data/Datas.h"
#include "core/data/TDmOpePeriodo.h"
#include "core/data/TDmRelCadastros.h"
#include "core/kit/MensagensErro.h"
#include "core/kit/Valores.h"
#include "core/session/App.h"
#include "core/session/SessionState.h"
#include "enrolment/records/TFrmPIContrato.h"
#include "enrolment/records/TFrmPIDclMat.h"
#include "platform/db/DataSet.h"
#include "platform/db/Query.h"
#include "platform/office/Modelo.h"
#include "platform/report/Format.h"
#include "platform/settings/Settings.h"
#include "platform/ui/Prompts.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlRecord>
#include <QStandardPaths>

#include <memory>

namespace ContratoServico {

namespace {

// Length at which a slot of instalments counts as full. It is tested before appending, so a slot
// of 87 characters still takes a whole entry and ends up longer than 88.
constexpr int kLinhaFinanceira = 88;
// Longest trimmed text with which a material slot still counts as free. The fixed words of an
// ItemMaterial entry alone exceed it, so a single entry fills a slot.
constexpr int kLinhaMaterial = 19;
const QString kCR = QStringLiteral("\r");
const QString kChavePasta = QStringLiteral("Contratos/Pasta");

QString Sublinhado(int n) { return QString(n, QLatin1Char('_')); }

// A value that is empty or only spaces becomes a rule of `sublinhado` underscores; any other is
// trimmed.
QString Ou(const QString& valor, int sublinhado)
{
    return valor.trimmed().isEmpty() ? Sublinhado(sublinhado) : valor.trimmed();
}

// A null or invalid date gives the blank date rule instead of an empty text.
QString Data(const QVariant& v)
{
    const QDate d = v.toDate();
    return d.isValid() ? d.toString(QString::fromLatin1(FormatoData)) : QStringLiteral("____/_____/_______");
}

// Replaces each control character and each character Windows forbids in file names by an
// underscore, so the length stays the same: "TN/1" becomes "TN_1".
QString SemProibidos(QString parte)
{
    for (QChar& c : parte)
        if (c.category() == QChar::Other_Control || QStringLiteral("\\/:*?\"<>|").contains(c))
            c = QLatin1Char('_');
    return parte;
}

// Copies the current row, so the caller must already have moved to one. The keys are lower-cased,
// and every later lookup has to use lower-case column names.
QVariantHash Linha(db::Query& q)
{
    QVariantHash linha;
    const QSqlRecord r = q.record();
    for (int i = 0; i < r.count(); ++i)
        linha.insert(r.fieldName(i).toLower(), q.value(i).variant());
    return linha;
}

// Any code other than P, M or A, a blank one included, takes nom_res. There is no fallback between
// people: P with an empty nom_pai gives 46 underscores, even if the mother's name is known.
QString NomeResponsavel(const QVariantHash& a)
{
    const QString res = a.value(QStringLiteral("flg_res")).toString().trimmed();
    if (res == QLatin1String("P"))
        return Ou(a.value(QStringLiteral("nom_pai")).toString(), 46);
    if (res == QLatin1String("M"))
        return Ou(a.value(QStringLiteral("nom_mae")).toString(), 46);
    if (res == QLatin1String("A"))
        return Ou(a.value(QStringLiteral("nom_alu")).toString(), 46);
    return Ou(a.value(QStringLiteral("nom_res")).toString(), 47);
}

// Stops the generation with an information message.
struct Parada {
    // Shown as it stands by Gera, which needs a separate handler because Parada does not derive
    // from std::exception.
    QString mensagem;
};

}  // namespace

// The machine setting wins over the default under the user's documents. The folder is created if
// needed, so a call can change the disk.
QString Pasta()
{
    const QString padrao = QDir(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation))
                               .filePath(QStringLiteral("Marvesta/Contratos"));
    QSettings* maquina = settings::machineSettings();
    const QString pasta = QDir(maquina->value(kChavePasta, padrao).toString()).absolutePath();
    QDir().mkpath(pasta);
    // The default folder starts with the templates shipped with the programs.
    if (!maquina->contains(kChavePasta) && Modelo(pasta).isEmpty()) {
        // Runs only for the default folder and only while no template is found there; a configured
        // folder is left as it is. QFile::copy does not overwrite, so files already present are
        // kept.
        const QDir modelos(QDir(settings::shareDir()).filePath(QStringLiteral("contratos")));
        for (const QString& arquivo : modelos.entryList(QDir::Files))
            QFile::copy(modelos.filePath(arquivo), QDir(pasta).filePath(arquivo));
    }
    return pasta;
}

// The first extension that exists wins: with both .odt and .docx in the folder, the .odt is used.
// A .doc is also found, which lets Gera tell an unsupported template from a missing one.
QString Modelo(const QString& pasta)
{
    for (const char* ext : {".odt", ".docx", ".doc"}) {
        const QString caminho = QDir(pasta).filePath(QString::fromLatin1(kNomeModelo) + QString::fromLatin1(ext));
        if (QFileInfo(caminho).isFile())
            return caminho;
    }
    return {};
}

// The parts are cleaned one by one, before the separators are added. "Ana Lima", "Inglês", "TN/1",
// "25" and "odt" give "Ana Lima_Inglês_TN_1_25.odt".
QString NomeDocumento(const QString& nome, const QString& idioma, const QString& turma, const QString& codigo,
                      const QString& extensao)
{
    return SemProibidos(nome.trimmed()) + QLatin1Char('_') + SemProibidos(idioma.trimmed()) + QLatin1Char('_') +
           SemProibidos(turma.trimmed()) + QLatin1Char('_') + SemProibidos(codigo.trimmed()) + QLatin1Char('.') + extensao;
}

// Spreads the instalments over five texts, one for each financial placeholder. Slot 0 holds the
// summary, where the total is the sum of the instalments given and the count shown is `plano`, not
// the size of the list. Slots 1 to 4 hold the instalments in the order received.
QStringList LinhasFinanceiras(const QList<Parcela>& parcelas, int plano)
{
    db::Money total;
    for (const Parcela& p : parcelas)
        total = total + p.valor;
    QStringList linhas(5);
    linhas[0] = QStringLiteral("Total do Curso : ") + FormataMoeda(total) + QStringLiteral("     ") +
                QStringLiteral(" Nº de parcelas : ") + QString::number(plano) + QStringLiteral("     ") +
                QStringLiteral(" Forma de pagamento : ") + QStringLiteral("em ") + QString::number(plano) +
                QStringLiteral(" vez(es)") + kCR + QStringLiteral("Parcelas: ") + kCR;
    for (const Parcela& p : parcelas) {
        const QString valor = QStringLiteral("Valor : ") + FormataMoeda(p.valor);
        // Instalment 1 goes to slot 1 whatever its length, with "Na matrícula" in place of its due
        // date.
        if (p.numero == 1) {
            linhas[1] += valor + QStringLiteral("     Data de pagamento : Na matrícula") + kCR;
            continue;
        }
        // The first slot from 1 to 4 below the limit takes the entry. When all are full the last
        // one keeps growing, so no instalment is dropped.
        qsizetype destino = 4;
        for (qsizetype i = 1; i <= 4; ++i)
            if (linhas[i].size() < kLinhaFinanceira) {
                destino = i;
                break;
            }
        linhas[destino] += valor + QStringLiteral("     Data de pagamento : ") +
                           p.vencimento.toString(QString::fromLatin1(FormatoData)) + kCR;
    }
    return linhas;
}

// Only the flag "M" selects the set price; any other value, an empty one included, shows the
// single price. The closing "\r" is part of the entry and separates it from the next.
QString ItemMaterial(const QString& descricao, const QString& flgCjt, db::Money precoAvulso, db::Money precoConjunto)
{
    const bool conjunto = flgCjt.trimmed() == QLatin1String("M");
    QString texto = QStringLiteral("Livro ") + descricao.trimmed();
    if (!conjunto)
        texto += QStringLiteral("     Preço avulso ") + FormataMoeda(precoAvulso);
    else
        texto += QStringLiteral("     Preço do conjunto ") + FormataMoeda(precoConjunto);
    return texto + kCR;
}

// Since one entry fills a slot, the first two entries take slots 0 and 1 and the rest gather in
// slot 2: four entries end up in 0, 1, 2 and 2. With no entries the three texts stay empty.
QStringList LinhasMaterial(const QStringList& itens)
{
    QStringList linhas(3);
    for (const QString& item : itens) {
        qsizetype destino = 2;
        for (qsizetype i = 0; i < 3; ++i)
            if (linhas[i].trimmed().size() <= kLinhaMaterial) {
                destino = i;
                break;
            }
        // The last slot is not trimmed, because the "\r" at its end separates the entries gathered
        // there.
        linhas[destino] = destino < 2 ? linhas[destino].trimmed() + item : linhas[destino] + item;
    }
    return linhas;
}

// Names only the charges that are not zero. A fine of 2 with interest of 1 and 30 days gives both
// parts joined by " e "; with interest 0 the text stops after the fine, and the days are not
// mentioned.
QString TextoMulta(double perMul, double perJurMor, int numDiaAtr)
{
    if (perMul == 0 && perJurMor == 0)
        return QStringLiteral("nenhuma cobrança de multa ou mora");
    const auto pct = [](double v) { return FormataNumero(v); };
    QString texto;
    if (perMul != 0)
        texto += QStringLiteral("multa de ") + pct(perMul) + QLatin1Char('%');
    if (perMul != 0 && perJurMor != 0)
        texto += QStringLiteral(" e ");
    if (perJurMor != 0)
        texto += QStringLiteral("mora de ") + pct(perJurMor) + QStringLiteral("% a cada ") + QString::number(numDiaAtr) +
                 QStringLiteral(" dia(s) de atraso");
    return texto;
}

QString DataContrato(const QDate& dia)
{
    return QString::number(dia.day()) + QStringLiteral(" de ") + NomeMes(dia.month()) + QStringLiteral(" de ") +
           QString::number(dia.year());
}

// Pairs each placeholder with its text. Blank columns become underscores through Ou and Data,
// while the language, class, fine and class-size texts go in exactly as Dados holds them.
QList<office::Substituicao> Substituicoes(const Dados& d)
{
    const auto a = [&d](const char* coluna) { return d.aluno.value(QString::fromLatin1(coluna)).toString().trimmed(); };
    const auto u = [&d](const char* coluna) { return d.unidade.value(QString::fromLatin1(coluna)).toString().trimmed(); };
    // The student's CPF is filled in only when the student is the responsible party, because
    // num_cpfres belongs to that party; otherwise a blank rule is printed.
    const bool proprio = a("flg_res") == QLatin1String("A");
    const QString nomeResp = NomeResponsavel(d.aluno);
    const QString razao = Ou(u("raz_soc"), 46);
    const QString cidade = Ou(u("cid"), 22);
    // LinhasMaterial fills slot 0 first, so an empty first text means there is no material at all.
    const bool semMaterial = d.material.isEmpty() || d.material.value(0).trimmed().isEmpty();
    QList<office::Substituicao> s = {
        {"[NOME_ALUNO]", Ou(a("nom_alu"), 46)},
        {"[CODIGO_ALUNO_ZEV]", Ou(a("cod_alu"), 10)},
        {"[CPF_ALUNO]", proprio ? Ou(a("num_cpfres"), 14) : Sublinhado(15)},
        {"[MAE_ALUNO]", Ou(a("nom_mae"), 46)},
        {"[PAI_ALUNO]", Ou(a("nom_pai"), 46)},
        {"[DT_NASCIMENTO]", Data(d.aluno.value(QStringLiteral("dat_nas")))},
        {"[ENDERECO_ALUNO]", Ou(a("end_res"), 46)},
        {"[BAIRRO_ALUNO]", Ou(a("bai_res"), 22)},
        {"[CIDADE_ALUNO]", Ou(a("cid_res"), 22)},
        {"[UF_ALUNO]", Ou(a("uf_res"), 6)},
        {"[CEP_ALUNO]", Ou(a("cep_res"), 10)},
        {"[TEL_RESID_ALUNO]", Ou(a("tel_rsd"), 15)},
        {"[TEL_COM_ALUNO]", Ou(a("tel_tra"), 15)},
        {"[TEL_CEL_ALUNO]", Sublinhado(15)},
        {"[EMAIL_ALUNO]", Ou(a("email_alu"), 46)},
        {"[RG_ALUNO]", Sublinhado(15)},
        {"[RG_RESP]", Sublinhado(15)},
        {"[CPF_RESP]", Ou(a("num_cpfres"), 14)},
        {"[DT_NASC_RESP]", Data(d.aluno.value(QStringLiteral("dat_nas")))},
        {"[ENDERECO_RESP]", Ou(a("end_res"), 46)},
        {"[BAIRRO_RESP]", Ou(a("bai_res"), 22)},
        {"[CIDADE_RESP]", Ou(a("cid_res"), 22)},
        {"[UF_RESP]", Ou(a("uf_res"), 6)},
        {"[CEP_RESP]", Ou(a("cep_res"), 10)},
        {"[TEL_RES_RESP]", Ou(a("tel_rsdres"), 15)},
        {"[TEL_COM_RESP]", Ou(a("tel_trares"), 15)},
        {"[TEL_CEL_RESP]", Sublinhado(15)},
        {"[EMAIL_RESP]", Ou(a("email_res"), 46)},
        {"[NOME_RESP]", nomeResp},
        {"[IDIOMA]", d.idioma},
        {"[NIVEL_ALUNO]", d.turma},
    };
    // value(i) gives an empty text beyond the end of the list, so a shorter list does not fail
    // here.
    for (int i = 0; i < 5; ++i)
        s.append({QStringLiteral("[DADOS FINANCEIROS%1]").arg(i + 1), d.financeiro.value(i)});
    // Without material all three placeholders become blank rules, and the third also gets the line
    // break that a real entry would have brought.
    for (int i = 0; i < 3; ++i)
        s.append({QStringLiteral("[DADOS MATERIAL%1]").arg(i + 1),
                  semMaterial ? Sublinhado(121) + (i == 2 ? kCR : QString()) : d.material.value(i)});
    s.append({
        {"[RAZAO_SOCIAL_FRANQUEADO]", razao},
        {"[CNPJ_FRANQUEADO]", Ou(u("cgc"), 18)},
        {"[CIDADE_FRANQUEADO]", cidade},
        {"[URL_FRANQUEADO]", Sublinhado(18)},
        {"[MULTA_CONTRATO]", d.multa},
        {"[NR_ALU_EFET]", d.nrAluEfet},
        {"[NR_ALU_MIN]", d.nrAluMin},
        {"[OBSERVAÇÃO]", (d.observacao.trimmed().isEmpty() ? Sublinhado(121) : d.observacao.trimmed()) + kCR},
        {"[CIDADE_FRANQUEADO1]", cidade},
        {"[DATA_CONTRATO]", DataContrato(d.dia)},
        {"[RAZAO_SOCIAL_FRANQUEADO1]", razao},
        {"[NOME_RESP1]", nomeResp},
    });
    return s;
}

namespace {

// Reads the instalments of the student in the selected class. `idioma` comes from the first row
// and `plano` from the last one read; with no rows both keep the caller's values, so the caller
// must test the list.
QList<Parcela> Parcelas(const TFrmPIDclMat::Selecao& m, int codAlu, int& plano, QString& idioma)
{
    // Created without a parent, so the unique_ptr is its sole owner and frees it even when open()
    // throws.
    std::unique_ptr<db::QueryDataSet> ff(TDmOpePeriodo::wwQryFF(nullptr));
    ff->bind(QStringLiteral("NUM_PER"), m.NumPer);
    ff->bind(QStringLiteral("COD_ALU"), codAlu);
    ff->bind(QStringLiteral("Cod_Cur"), m.CodCur);
    ff->bind(QStringLiteral("Num_Niv"), m.NumNiv);
    ff->bind(QStringLiteral("Num_Tur"), m.NumTur);
    ff->bind(QStringLiteral("ABERTA"), 0);
    ff->open();
    QList<Parcela> parcelas;
    for (ff->first(); !ff->eof(); ff->next()) {
        if (parcelas.isEmpty())
            idioma = ff->text(QStringLiteral("Dsc_Idi")).trimmed();
        plano = ff->value(QStringLiteral("Pla_Pgto")).toInt();
        parcelas.append({ff->value(QStringLiteral("Num_Par")).toInt(), db::Money::fromVariant(ff->value(QStringLiteral("ValorParcela"))),
                         ff->value(QStringLiteral("Dat_Ven")).toDate()});
    }
    return parcelas;
}

// A period without a row is treated as having no charges, which gives the "nenhuma cobrança" text.
QString Multa(const QString& numPer)
{
    db::Query q(App::instance().DtbRADEZE(),
                QStringLiteral("SELECT Per_Mul, Per_JurMor, Num_DiaAtr FROM TbPeriodos WHERE Num_Per = :Num_Per"));
    q.bind(QStringLiteral("Num_Per"), numPer).exec();
    if (!q.first())
        return TextoMulta(0, 0, 0);
    return TextoMulta(q.value(0).asFloat(), q.value(1).asFloat(), q.value(2).asInt());
}

// Everything but the completion dialog and the file; the information messages of the contract's checks stop it.
Dados Prepara(int codAlu, const TFrmPIDclMat::Selecao& m)
{
    // Each read is checked before the next, so the user hears of the first thing lacking. The
    // fine, the material, the class sizes and the remark stay unset here; Gera fills them in
    // later.
    Dados d;
    const auto aluno = TDmRelCadastros::QryDadosAluno(codAlu);
    if (!aluno->first())
        throw Parada{QStringLiteral("Não há dados do aluno para imprimir o contrato.")};
    d.aluno = Linha(*aluno);
    const auto unidade = TDmRelCadastros::QryInfUnid(App::instance().session().Sgl_Uni);
    if (!unidade->first())
        throw Parada{QStringLiteral("Não há dados da Unidade para imprimir o contrato.")};
    d.unidade = Linha(*unidade);
    int plano = 0;
    const QList<Parcela> parcelas = Parcelas(m, codAlu, plano, d.idioma);
    if (parcelas.isEmpty())
        throw Parada{QStringLiteral("Não há dados financeiros para imprimir o contrato.")};
    d.financeiro = LinhasFinanceiras(parcelas, plano);
    d.turma = m.SglTur;
    d.dia = ObtemDataServidor();
    return d;
}

}  // namespace

// Lets no standard exception or Parada reach the caller: each ends in a message, and nothing tells
// the caller whether a contract was made.
void Gera(int codAlu, QWidget* dono)
{
    try {
        TFrmPIDclMat selecao(codAlu, TFrmPIDclMat::Finalidade::Contrato, dono);
        if (ui::runModal(selecao) != QDialog::Accepted)
            throw Parada{QStringLiteral("Nenhuma turma foi selecionada.")};
        const TFrmPIDclMat::Selecao m = selecao.Selecionada;
        Dados d = Prepara(codAlu, m);
        const QString pasta = Pasta();
        const QString modelo = Modelo(pasta);
        if (modelo.isEmpty())
            throw office::ErroDocumento(QStringLiteral("O modelo %1.odt ou %1.docx não foi encontrado na pasta %2.")
                                            .arg(QString::fromLatin1(kNomeModelo), pasta));
        if (!office::FormatoDoNome(modelo))
            throw office::ErroDocumento(QStringLiteral("O modelo %1 não pode ser lido: somente modelos .odt e .docx são lidos.")
                                            .arg(QFileInfo(modelo).fileName()));
        const QString nome = NomeDocumento(d.aluno.value(QStringLiteral("nom_alu")).toString(), d.idioma, m.SglTur,
                                           d.aluno.value(QStringLiteral("cod_alu")).toString(), QFileInfo(modelo).suffix());
        const QString destino = QDir(pasta).filePath(nome);
        // The resolved target must lie directly in the contracts folder; a name that would lead
        // elsewhere stops the run before anything is written.
        if (QFileInfo(destino).absolutePath() != QDir(pasta).absolutePath())
            throw office::ErroDocumento(QStringLiteral("O nome do contrato %1 não é válido.").arg(nome));
        // Asked before the completion dialog, so a user who keeps the existing contract does not
        // fill it in for nothing.
        if (QFileInfo::exists(destino) &&
            !ui::Prompts::confirm(QStringLiteral("ATENÇÃO: Já existe o contrato ") + nome +
                                  QStringLiteral(" emitido para este aluno/curso.") + kCR +
                                  QStringLiteral("Deseja emitir um novo contrato para o mesmo aluno/curso?")))
            throw Parada{QStringLiteral("Acesse a pasta ") + pasta + QStringLiteral(",\rabra o documento ") + nome + kCR +
                         QStringLiteral("com o processador de textos para imprimir novamente o contrato existente.")};
        d.multa = Multa(m.NumPer);
        TFrmPIContrato complemento(m.CodCur, m.NumNiv, dono);
        if (ui::runModal(complemento) != QDialog::Accepted)
            throw Parada{QStringLiteral("Impressão do contrato cancelada.")};
        d.material = complemento.Material;
        d.nrAluEfet = complemento.NrAluEfet;
        d.nrAluMin = complemento.NrAluMin;
        d.observacao = complemento.Observacao;
        // Comes after every point where the user can cancel, so a cancelled run leaves an existing
        // contract untouched. The success message follows only if this call does not throw.
        office::PreencheModelo(modelo, destino, Substituicoes(d));
        ui::Prompts::information(QStringLiteral("ATENÇÃO\r-------------\r\rFoi salvo uma cópia do contrato na pasta ") + pasta +
                                 QStringLiteral(" com o nome abaixo.\r\r") + nome + QStringLiteral(" .") + kCR + kCR +
                                 QStringLiteral("Se desejar, acesse a pasta e abra o documento com o processador de textos "
                                                "para imprimir novamente o contrato."));
    } catch (const Parada& p) {
        ui::Prompts::information(p.mensagem);
    } catch (const std::exception& e) {
        erros::Mostra(e);
    }
}

}  // namespace ContratoServico
