#pragma once

#include "fiscal/PosicoesNF.h"
#include "fiscal/QryEmiNF.h"
#include "platform/report/PageModel.h"

#include <QString>

namespace db {
class Connection;
}

// What a sheet holds, counted from its rows: products; service lines (instalments and fees, one more per fine);
// instalment lines (with fines); fee lines.
struct ContagemFolha {
    int produtos = 0;
    int servicos = 0;
    int parcelas = 0;
    int taxas = 0;
};
ContagemFolha ContaLinhas(const QList<LinhaEmiNF>& linhas);

// The four layouts an emitted document prints on: the receipt and the refund receipt on plain paper, the
// outgoing and the incoming invoice on the branch's pre-printed form. Each gives the page model the printer,
// the preview or the PDF draws.
class TFrmImpEmiNF {
public:
    TFrmImpEmiNF(db::Connection& c, QString origem, PosicoesNF posicoes);

    // The receipt, once per copy; every copy shows at least eight item lines.
    report::PageModel QRPImpEmiRcSai(const QList<LinhaEmiNF>& linhas, int copias, const QString& titulo);
    // The refund receipt, once per copy.
    report::PageModel QRPImpEmiRcEnt(const QList<LinhaEmiNF>& linhas, int copias);
    // One sheet of the outgoing invoice added to the model: the last sheet carries the totals, every other one
    // "CONTINUA NO PRÓXIMO FORMULÁRIO".
    void QRPImpEmiNFSai(const QList<LinhaEmiNF>& folha, bool ultima, report::PageModel& nota);
    // The incoming invoice, on one sheet.
    report::PageModel QRPImpEmiNFEnt(const QList<LinhaEmiNF>& linhas);

private:
    struct LinhaRecibo;
    QList<LinhaRecibo> ItensRecibo(const QList<LinhaEmiNF>& linhas, bool reembolso) const;
    report::PageModel Recibo(const QList<LinhaEmiNF>& linhas, int copias, const QString& titulo, bool reembolso);
    QStringList DetalhesTurma(const LinhaEmiNF& l) const;
    QStringList Descontos(const QList<LinhaEmiNF>& linhas) const;
    QString DescricaoParcela(const LinhaEmiNF& l, const QString& prefixo) const;
    bool Lirvane(const LinhaEmiNF& l) const;
    void Cabecalho(report::Page& p, const LinhaEmiNF& l, bool comCFO) const;

    db::Connection& c_;
    QString origem_;
    PosicoesNF pos_;
};
