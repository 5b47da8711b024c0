/*
 * Keeps owned objects in lists and finds them by key. TListaGenerica pairs each object with a
 * text; its Localiza asks the descendant's Compara about one line after another and records the
 * match in atual_, which the caller reads to fetch the object. Each Compara expects the key values
 * in the order the class's own search method passes them. TListFF stands apart: it holds cash-desk
 * operations that can be marked removed, set aside or handed back to a basket, and keeps its own
 * current index. TObjTela is a separate table of named values.
 */
#include "core/data/Listas.h"

#include <algorithm>

// During destruction virtual calls reach no further than this class, so a descendant's override of
// Limpa or Exclui does not run here.
TListaGenerica::~TListaGenerica() { TListaGenerica::Limpa(); }

int TListaGenerica::AdicionaObjeto(const QString& texto, TObjetoLista* objeto)
{
    linhas_.append({texto, objeto});
    return linhas_.size() - 1;
}

void TListaGenerica::Ordena()
{
    // Lines with equal texts keep their order. The current index is not moved with its line, so
    // call Localiza again after sorting.
    std::stable_sort(linhas_.begin(), linhas_.end(), [](const Linha& a, const Linha& b) {
        return a.texto.compare(b.texto, Qt::CaseInsensitive) < 0;
    });
}

void TListaGenerica::Exclui(int indice)
{
    delete linhas_.at(indice).objeto;
    // Tested before removeAt, so a size of 1 means the list is about to become empty.
    if (linhas_.size() == 1)
        atual_ = -1;
    else if (atual_ > 0)
        --atual_;
    linhas_.removeAt(indice);
}

void TListaGenerica::Limpa()
{
    while (!linhas_.isEmpty())
        Exclui(0);
}

bool TListaGenerica::Localiza(const QVariantList& chave)
{
    // A miss leaves the current index as it was, unlike TListFF::Localiza, so test the result
    // before using Atual.
    for (int i = 0; i < linhas_.size(); ++i)
        if (Compara(linhas_.at(i).objeto, chave)) {
            atual_ = i;
            return true;
        }
    return false;
}

TMatricula* TMatricula::CreateAluno(const QString& numPer, const QString& sglTur, int codCur, int numNiv, int numTur,
                                    int codAlu)
{
    auto* m = new TMatricula(numPer, sglTur, codCur, numNiv, numTur);
    m->Cod_Alu = codAlu;
    // The flag makes the destructor delete Objeto. An enrolment built directly with the
    // constructor leaves it false, and Objeto then stays with whoever attached it.
    m->PossuiObjeto = true;
    return m;
}

TMatricula::~TMatricula()
{
    if (PossuiObjeto)
        delete Objeto;
}

bool TListMatricula::Compara(const TObjetoLista* item, const QVariantList& chave) const
{
    const auto* m = static_cast<const TMatricula*>(item);
    // The size is tested first because at() needs an index that exists; a key of another length
    // matches nothing.
    return chave.size() == 5 && m->Num_Per == chave.at(0).toString() && m->Cod_Cur == chave.at(1).toInt()
        && m->Num_Niv == chave.at(2).toInt() && m->Num_Tur == chave.at(3).toInt() && m->Cod_Alu == chave.at(4).toInt();
}

int TListMatricula::AdicionaMatricula(const QString& numPer, const QString& sglTur, int codCur, int numNiv, int numTur,
                                      int codAlu)
{
    return AdicionaObjeto(sglTur, TMatricula::CreateAluno(numPer, sglTur, codCur, numNiv, numTur, codAlu));
}

bool TListMatricula::LocalizaMatricula(const QString& numPer, int codCur, int numNiv, int numTur, int codAlu)
{
    return Localiza({numPer, codCur, numNiv, numTur, codAlu});
}

bool TListAlunoNivel::Compara(const TObjetoLista* item, const QVariantList& chave) const
{
    const auto* a = static_cast<const TAlunoNivel*>(item);
    return chave.size() == 3 && a->Cod_Cur == chave.at(0).toInt() && a->Num_Niv == chave.at(1).toInt()
        && a->Cod_Alu == chave.at(2).toInt();
}

bool TListAlunoNivel::LocalizaAlunoNivel(int codCur, int numNiv, int codAlu) { return Localiza({codCur, numNiv, codAlu}); }

TAlunoNivel* TListAlunoNivel::AdicionaAlunoNivel(int codCur, int numNiv, db::Money valor, int codAlu)
{
    auto* a = new TAlunoNivel(codCur, numNiv, valor, codAlu);
    AdicionaObjeto(QString(), a);
    // The list already owns the object; the pointer is returned so that the caller can go on
    // adding to the total, and it lasts until the line is deleted.
    return a;
}

bool TListaPMC::Compara(const TObjetoLista* item, const QVariantList& chave) const
{
    return chave.size() == 1 && static_cast<const TPMC*>(item)->Cod_Alu == chave.at(0).toInt();
}

TPMC* TListaPMC::Adiciona(int codAlu, const QString& numPer, int codCur, int numNiv, int numTur, const QString& sglTur,
                          const QString& flgMat)
{
    auto* p = new TPMC;
    p->Cod_Alu = codAlu;
    p->Num_Per = numPer;
    p->Cod_Cur = codCur;
    p->Num_Niv = numNiv;
    p->Num_Tur = numTur;
    p->Sgl_Tur = sglTur;
    p->Flg_Mat = flgMat;
    // For period "2004/1", class "A" and student 15 the text is "2004/1A#15". Sorting compares the
    // code as text, so "#10" comes before "#9".
    AdicionaObjeto(numPer + sglTur + '#' + QString::number(codAlu), p);
    return p;
}

bool TListaPMC::LocalizaAluno(int codAlu) { return Localiza({codAlu}); }

int TListaPMC::QtdMarcados() const
{
    int n = 0;
    for (int i = 0; i < Count(); ++i)
        if (PMC(i)->Marcado)
            ++n;
    return n;
}

bool TListaPMC::HaConfirmados() const
{
    for (int i = 0; i < Count(); ++i)
        if (PMC(i)->Confirmado)
            return true;
    return false;
}

// Destruction counts as emptying for the cash desk, so the basket must outlive this list.
TListFF::~TListFF() { Esvazia("OCX"); }

std::optional<db::Money> TListFF::Localiza(const QString& numPer, int codAlu, int codCur, int numNiv, int numTur,
                                           int plaPgto, int numPar)
{
    const TChaveFF chave{numPer, codAlu, codCur, numNiv, numTur, plaPgto, numPar};
    // Cleared first, so that after a miss MarcaRemovido has no operation to mark.
    atual_ = -1;
    for (int i = 0; i < itens_.size(); ++i)
        if (!itens_.at(i)->Removido && itens_.at(i)->Chave() == chave) {
            atual_ = i;
            return itens_.at(i)->Valor();
        }
    return std::nullopt;
}

void TListFF::MarcaRemovido()
{
    if (atual_ >= 0 && atual_ < itens_.size())
        itens_.at(atual_)->Removido = true;
}

void TListFF::Esvazia(const QString& dono)
{
    const bool paraCaixa = dono == "OCX" && cesta_;
    while (!itens_.isEmpty()) {
        // Taken out of the list before it is freed or handed over, so itens_ never holds a pointer
        // the list no longer owns.
        TOpeFF* o = itens_.takeFirst();
        if (!o->Selecionado() || (o->Removido && LiberaRemovidos)) {
            delete o;
        } else if (paraCaixa) {
            // Reached by a removed operation only when LiberaRemovidos is false; it goes back to
            // the basket with the mark cleared.
            o->Removido = false;
            cesta_->RecebeOperacao(o);
        } else {
            // No basket to go back to: nobody else owns it.
            delete o;
        }
    }
    qDeleteAll(retirados_);
    retirados_.clear();
    atual_ = -1;
}

void TListFF::AtualizaParcela(const TChaveFF& chave, const TValoresFF& valores)
{
    // Only a different amount to receive triggers the update; a change in the other amounts alone
    // does not.
    for (TOpeFF* o : std::as_const(itens_))
        if (!o->Removido && o->Chave() == chave && o->Valor() != valores.Vlr_Pgr)
            o->AtualizaValores(valores);
}

void TListFF::RetiraParcela(const TChaveFF& chave)
{
    // Walks backwards because takeAt shifts the later items down, which would make a forward walk
    // skip one.
    for (int i = itens_.size() - 1; i >= 0; --i)
        if (itens_.at(i)->Chave() == chave) {
            retirados_ << itens_.takeAt(i);
            // Keeps the index on the same operation: with 3 current, taking out 1 makes it 2,
            // while taking out 3 itself leaves -1.
            if (atual_ >= i)
                atual_ = atual_ == i ? -1 : atual_ - 1;
        }
}

void TObjTela::DefineTamanho(int n)
{
    // Entries below the new size keep their names and values. Call this before DefineNome: the
    // constructor leaves the count at 0, so until then no name is found.
    quantidade_ = n;
    nomes_.resize(n);
    valores_.resize(n);
}

void TObjTela::DefineNome(int indice, const QString& nome) { nomes_[indice] = nome; }

void TObjTela::DefineValor(const QVariant& valor, const QString& nome)
{
    // A value for an unknown name is dropped silently.
    const int i = IndiceDe(nome);
    if (i >= 0)
        valores_[i] = valor;
}

QString TObjTela::ObtemValor(const QString& nome) const
{
    const int i = IndiceDe(nome);
    return i >= 0 ? valores_[i].toString() : QString();
}

int TObjTela::IndiceDe(const QString& nome) const
{
    // With duplicate names the first one wins, for both reading and writing.
    for (int i = 0; i < quantidade_; ++i)
        if (nomes_[i].compare(nome, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}
