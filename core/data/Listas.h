#pragma once

#include "platform/db/Money.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QVariantList>
#include <optional>

// Base of the objects the lists below hold, so that a list can own and free any of them.
class TObjetoLista {
public:
    virtual ~TObjetoLista() = default;
};

// A list of lines, each a text and an object the list owns, with a current position. Descendants say how an
// object matches a key (Compara); Localiza makes the first matching line current.
class TListaGenerica {
public:
    TListaGenerica() = default;
    virtual ~TListaGenerica();
    TListaGenerica(const TListaGenerica&) = delete;
    TListaGenerica& operator=(const TListaGenerica&) = delete;

    int Count() const { return linhas_.size(); }
    const QString& Texto(int indice) const { return linhas_.at(indice).texto; }
    void DefineTexto(int indice, const QString& texto) { linhas_[indice].texto = texto; }
    TObjetoLista* Objeto(int indice) const { return linhas_.at(indice).objeto; }
    // Adds a line at the end; the list owns the object from now on. Returns its index.
    int AdicionaObjeto(const QString& texto, TObjetoLista* objeto);
    // Sorts the lines by their text, ignoring case.
    void Ordena();

    virtual bool Compara(const TObjetoLista* item, const QVariantList& chave) const = 0;
    // Frees the object of the line and deletes it. The current index goes to -1 when the list had one line,
    // else it is lowered by one when above 0, wherever the deleted line was.
    virtual void Exclui(int indice);
    virtual void Limpa();

    bool Localiza(const QVariantList& chave);
    int Atual() const { return atual_; }

private:
    struct Linha {
        QString texto;
        TObjetoLista* objeto;
    };
    QList<Linha> linhas_;
    int atual_ = -1;
};

// A class of a period.
class TTurma : public TObjetoLista {
public:
    TTurma(const QString& numPer, const QString& sglTur, int codCur, int numNiv, int numTur)
        : Num_Per(numPer), Cod_Cur(codCur), Num_Niv(numNiv), Num_Tur(numTur), Sgl_Tur(sglTur) {}

    QString Num_Per;
    int Cod_Cur;
    int Num_Niv;
    int Num_Tur;
    QString Sgl_Tur;
};

// A student's enrolment in a class, with an object attached by the screen that keeps it.
class TMatricula : public TTurma {
public:
    TMatricula(const QString& numPer, const QString& sglTur, int codCur, int numNiv, int numTur)
        : TTurma(numPer, sglTur, codCur, numNiv, numTur) {}
    // The enrolment of one student; it owns whatever object is attached to it later.
    static TMatricula* CreateAluno(const QString& numPer, const QString& sglTur, int codCur, int numNiv, int numTur,
                                   int codAlu);
    ~TMatricula() override;

    int Cod_Alu = 0;
    TObjetoLista* Objeto = nullptr;
    bool PossuiObjeto = false;
};

// Enrolments, found by period, course, level, class and student.
class TListMatricula : public TListaGenerica {
public:
    bool Compara(const TObjetoLista* item, const QVariantList& chave) const override;
    // Adds the enrolment of a student under the class code; returns its index.
    int AdicionaMatricula(const QString& numPer, const QString& sglTur, int codCur, int numNiv, int numTur, int codAlu);
    bool LocalizaMatricula(const QString& numPer, int codCur, int numNiv, int numTur, int codAlu);
    TMatricula* Matricula(int indice) const { return static_cast<TMatricula*>(Objeto(indice)); }
};

// An amount per student, course and level.
class TAlunoNivel : public TObjetoLista {
public:
    TAlunoNivel(int codCur, int numNiv, db::Money valor, int codAlu)
        : Cod_Alu(codAlu), Cod_Cur(codCur), Num_Niv(numNiv), Vlr_Total(valor) {}
    void SomaValor(db::Money valor) { Vlr_Total += valor; }

    int Cod_Alu;
    int Cod_Cur;
    int Num_Niv;
    db::Money Vlr_Total;
};

// Totals per course, level and student.
class TListAlunoNivel : public TListaGenerica {
public:
    bool Compara(const TObjetoLista* item, const QVariantList& chave) const override;
    bool LocalizaAlunoNivel(int codCur, int numNiv, int codAlu);
    TAlunoNivel* AdicionaAlunoNivel(int codCur, int numNiv, db::Money valor, int codAlu);
    TAlunoNivel* AlunoNivel(int indice) const { return static_cast<TAlunoNivel*>(Objeto(indice)); }
};

// One student's line of the collective pre-enrolment: the destination period and class and how far it went.
class TPMC : public TObjetoLista {
public:
    int Cod_Alu = 0;
    QString Num_Per;       // destination period, stored form (up to 8 characters)
    QString Sgl_Tur;       // destination class code as shown (up to 28 characters)
    QString Flg_Mat;       // the student's situation in the destination (up to 2 characters)
    bool Marcado = false;
    bool PreMatriculado = false;
    bool Confirmado = false;
    int Cod_Cur = 0;
    int Num_Niv = 0;
    int Num_Tur = 0;
};

// The lines of the collective pre-enrolment, found by student.
class TListaPMC : public TListaGenerica {
public:
    bool Compara(const TObjetoLista* item, const QVariantList& chave) const override;
    // Adds a line under the text period + class code + "#" + student code, with the three flags off.
    TPMC* Adiciona(int codAlu, const QString& numPer, int codCur, int numNiv, int numTur, const QString& sglTur,
                   const QString& flgMat);
    bool LocalizaAluno(int codAlu);
    int QtdMarcados() const;
    bool HaConfirmados() const;
    TPMC* PMC(int indice) const { return static_cast<TPMC*>(Objeto(indice)); }
};

// The key of one instalment.
struct TChaveFF {
    QString Num_Per;
    qint32 Cod_Alu = 0;
    qint32 Cod_Cur = 0;
    qint32 Num_Niv = 0;
    qint32 Num_Tur = 0;
    qint32 Pla_Pgto = 0;
    qint32 Num_Par = 0;

    bool operator==(const TChaveFF&) const = default;
};

// The amounts of one instalment as the instalment grid computes them.
struct TValoresFF {
    db::Money Vlr_Parc;
    db::Money Vlr_Dsc;
    db::Money Vlr_Mul;      // 0 when the fine is released
    db::Money Vlr_Pgr;      // the amount to receive
    db::Money Vlr_DebCre;   // 0 and Flg_DebCre empty when the row carries no balance
    QString Flg_DebCre;
    db::Money Vlr_TarCob;
};

// What the list of selected instalments needs of a monthly-fee receipt operation of the cash desk.
class TOpeFF {
public:
    virtual ~TOpeFF() = default;
    // Selected operations came from the cash-desk basket and go back to it.
    virtual bool Selecionado() const = 0;
    virtual TChaveFF Chave() const = 0;
    // The amount to receive.
    virtual db::Money Valor() const = 0;
    // Takes the amounts the grid computed anew for its instalment.
    virtual void AtualizaValores(const TValoresFF& valores) = 0;
    bool Removido = false;
};

// The cash-desk basket, as the list of selected instalments hands operations back to it.
class TCestaFF {
public:
    virtual ~TCestaFF() = default;
    // The basket owns the operation from now on.
    virtual void RecebeOperacao(TOpeFF* operacao) = 0;
};

// The monthly-fee operations selected on the financial record. Operations that came from the cash-desk basket
// return to it (cesta) when the list is emptied for the cash desk ("OCX"); the others are freed.
class TListFF {
public:
    explicit TListFF(TCestaFF* cesta = nullptr) : cesta_(cesta) {}
    ~TListFF();
    TListFF(const TListFF&) = delete;
    TListFF& operator=(const TListFF&) = delete;

    // The list owns the operation unless it goes back to the basket.
    void Adiciona(TOpeFF* operacao) { itens_ << operacao; }
    int Count() const { return itens_.size(); }
    TOpeFF* Item(int indice) const { return itens_.at(indice); }
    int Atual() const { return atual_; }

    // Makes current the first operation with this key not marked removed and gives its amount; nothing (and
    // no current operation) when there is none.
    std::optional<db::Money> Localiza(const QString& numPer, int codAlu, int codCur, int numNiv, int numTur,
                                      int plaPgto, int numPar);
    void MarcaRemovido();
    void Esvazia(const QString& dono);

    // The grid computed an open instalment: its operations not marked removed whose amount to receive differs
    // take the new amounts.
    void AtualizaParcela(const TChaveFF& chave, const TValoresFF& valores);
    // The instalment is exempt or written off: its operations, removed or not, leave the list. They are never
    // handed to the basket; the list keeps them aside until it is emptied, so no caller is left pointing at a
    // freed operation.
    void RetiraParcela(const TChaveFF& chave);

    // Whether removed operations that came from the basket are freed instead of going back.
    bool LiberaRemovidos = true;

private:
    QList<TOpeFF*> itens_;
    QList<TOpeFF*> retirados_;
    int atual_ = -1;
    TCestaFF* cesta_;
};

// One stock movement, as the stock procedure of the server books it.
struct TDadosMov {
    QDateTime Dat_NF;      // invalid = none
    QString Cod_Prd;
    QString TipMov;        // "E" entry, "S" exit, "T" transfer between internal stocks
    QString Tip_LocEnt;    // letter of the destination stock ("G", "S", "P"), empty when none
    QString Tip_LocSai;    // letter of the origin stock, empty when none
    int Qde_Mov = 0;
    int Num_BCX = 0;       // 0 = none
    int Cod_Pro = 0;       // 0 = none
    int Cod_UsuTra = 0;    // 0 = none
    int Cod_UsuRec = 0;    // 0 = none
    int Num_NF = 0;        // 0 = none
    QString Sgl_Uni;       // empty = none
    db::Money PrcCmp;
    QString RB;
};

// Named values handed to a screen by its caller (a search dialog's chosen row, say). Names match without
// regard to case.
class TObjTela {
public:
    TObjTela() : nomes_(1), valores_(1) {}
    int Quantidade() const { return quantidade_; }
    void DefineTamanho(int n);
    void DefineNome(int indice, const QString& nome);
    void DefineValor(const QVariant& valor, const QString& nome);
    QString ObtemValor(const QString& nome) const;
    int IndiceDe(const QString& nome) const;

private:
    QList<QString> nomes_;
    QList<QVariant> valores_;
    int quantidade_ = 0;
};
