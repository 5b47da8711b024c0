/*
 * Supplies where each field of the printed NF goes: a built-in table of defaults, and the
 * positions stored for a branch together with the offset of one printer. Carrega reads the fields
 * from the database and the offset from this machine's settings, and does not fill gaps from
 * Padroes.
 */
#include "fiscal/PosicoesNF.h"

#include "platform/db/Query.h"
#include "platform/settings/Settings.h"

namespace {

// Slashes separate groups in QSettings keys, so a network name such as \\srv\nf becomes "__srv_nf"
// and stays a single level.
QString chaveImpressora(const QString& impressora)
{
    QString nome = impressora;
    nome.replace('/', '_').replace('\\', '_');
    return QStringLiteral("ImpressoraNF/") + nome;
}

}  // namespace

const QHash<QString, QPointF>& PosicoesNF::Padroes()
{
    // Built on the first call and kept, so the reference handed out stays valid. Each point is
    // left, then top.
    static const QHash<QString, QPointF> padroes{
        {QStringLiteral("Num_NF"), {175, 12}},       {QStringLiteral("Dsc_CFO"), {12, 40}},
        {QStringLiteral("Cod_CFO"), {80, 40}},       {QStringLiteral("Nom_Dst"), {12, 52}},
        {QStringLiteral("Num_CPFCGCDst"), {140, 52}}, {QStringLiteral("Dat_Emi"), {180, 52}},
        {QStringLiteral("End_Dst"), {12, 60}},       {QStringLiteral("Bai_Dst"), {110, 60}},
        {QStringLiteral("CEP_Dst"), {150, 60}},      {QStringLiteral("Cid_Dst"), {12, 68}},
        {QStringLiteral("UF_Dst"), {100, 68}},       {QStringLiteral("Ins_EstDst"), {140, 68}},
        {QStringLiteral("Cod_Alu"), {180, 68}},      {QStringLiteral("Produtos"), {12, 84}},
        {QStringLiteral("Servicos"), {12, 152}},     {QStringLiteral("RegEspecial"), {80, 168.8}},
        {QStringLiteral("Bolsas"), {12, 178}},
        {QStringLiteral("Totais"), {12, 200}},       {QStringLiteral("Transportador"), {12, 216}},
        {QStringLiteral("Volumes"), {12, 232}},      {QStringLiteral("InfCpl"), {12, 244}},
        {QStringLiteral("Rodape"), {150, 262}},      {QStringLiteral("Num_NF_Ent2"), {175, 262}},
    };
    return padroes;
}

PosicoesNF PosicoesNF::Carrega(db::Connection& c, const QString& sglUni, const QString& impressora)
{
    PosicoesNF p;
    db::Query q(c, "SELECT Nom_Cmp, Pos_Esq, Pos_Top FROM TbPosCamposNF WHERE Sgl_Uni = :SGL_UNI");
    q.bind("SGL_UNI", sglUni).exec();
    // Names are trimmed to serve as keys, and a repeated name keeps the last row read. Text that
    // is not a number becomes 0.
    while (q.next())
        p.campos_.insert(q.value(0).asString().trimmed(),
                         QPointF(q.value(1).asString().toDouble(), q.value(2).asString().toDouble()));
    const QString chave = chaveImpressora(impressora);
    const QSettings* s = settings::machineSettings();
    // A printer with no stored offset gets 0, which shifts nothing.
    p.deslocamento_ = QPointF(s->value(chave + QStringLiteral("/DeslocEsq"), 0).toDouble(),
                              s->value(chave + QStringLiteral("/DeslocTop"), 0).toDouble());
    return p;
}
