#pragma once

#include "collection/ArquivoRemessa.h"
#include "platform/db/Money.h"

#include <QByteArray>
#include <QDate>
#include <QIODevice>
#include <QList>
#include <QString>
#include <QStringList>

namespace tolbrin {

// A record longer than this is wrong whatever it holds: reading stops keeping bytes there, so a file without
// line ends costs no memory.
constexpr int kMaxBytesLinha = 402;

// The lines of a return file: each ends at LF (a CR before it is dropped) and keeps at most kMaxBytesLinha
// bytes; what follows the last LF is a line unless it is empty or only Ctrl-Z, and so is a last line of only
// Ctrl-Z. sha256, when given, receives the hash of every byte read.
QList<QByteArray> LeLinhasRetorno(QIODevice& arquivo, QByteArray* sha256 = nullptr);

// Positions 1-based, as the bank's layout names them; beyond the line's end the field is shorter or empty.
// Windows-1252 bytes.
QString CampoRetorno(const QByteArray& linha, int inicio, int tamanho);

// A field of digits: not empty and nothing else.
bool CampoDeDigitos(const QString& t);

// "ddmmyy" as 20yy; an invalid date or a text that is not six digits gives a null date.
QDate DataRetorno(const QString& ddmmaa);

// The known occurrence codes and their display texts (cut to 40 characters for display).
bool OcorrenciaConhecida(const QString& codigo);
QString TextoOcorrencia(const QString& codigo);
// The text recorded for a rejection reason.
QString TextoMotivoRejeicao(const QString& codigo);

// A rejected title (03, 24) with the texts of its non-zero reasons.
struct RejeicaoRetorno {
    ChaveTitulo chave;
    QString NNumDoc;
    QStringList motivos;
};

// A liquidation (06, 15, 17), amounts in cents.
struct LiquidacaoRetorno {
    ChaveTitulo chave;
    QString NNumDoc;
    QString IdentOcorr;
    QDate DatPagto;
    QDate Dat_Venc;
    db::Money Vlr_Titulo;
    db::Money Vlr_Pago;
    db::Money Vlr_Multa;
    QString BcoCobrador;
    QString sequencia;
};

// What a return file says, once the check pass found it whole and the branch's.
struct Retorno {
    QString codEmpresa;  // digits without leading zeros
    int aviso = 0;       // the bank's notice number
    QString avisoTexto;
    QDate credito;
    int linhasDetalhe = 0;
    QStringList aceitos;  // documents of the titles accepted (02)
    QList<RejeicaoRetorno> rejeicoes;
    QList<LiquidacaoRetorno> liquidacoes;
    int qtdAceitos = 0;
    int qtdRejeitados = 0;  // reasons
    int qtdLiquidados = 0;
    int qtdCaducados = 0;
    int qtdFuturas = 0;
};

// The branch's account as the check compares it: portfolio, agency, account and digit in the zero-left widths
// the remittance writes, the company code as digits without leading zeros.
struct ContaRetorno {
    QString CodEmpBco;
    QString CartCobBco;
    QString AgCobBco;
    QString CntCobBco;
    QString DigCobBco;
    QString pastaRetorno;
};
ContaRetorno ContaParaRetorno(const ContaCobranca& conta, const QString& pastaRetorno);

// A company code as digits without leading zeros ("" when it holds anything but digits).
QString CodigoEmpresa(const QString& texto);

// The check pass and the split in one reading of the lines: throws RetornoRecusado with the message the user
// sees when the file is damaged, not a collection return of this branch's account, or holds an unknown
// occurrence; otherwise gives what the file says.
class RetornoRecusado : public std::exception {
public:
    explicit RetornoRecusado(QString mensagem) : mensagem_(std::move(mensagem)), utf8_(mensagem_.toUtf8()) {}
    const QString& mensagem() const { return mensagem_; }
    const char* what() const noexcept override { return utf8_.constData(); }

private:
    QString mensagem_;
    QByteArray utf8_;
};
Retorno AnalisaRetorno(const QList<QByteArray>& linhas, const ContaRetorno& conta);

}  // namespace tolbrin
