/*
 * Checks the lists that own the objects added to them: what they find, where the current index
 * goes, and when each object is freed. Test objects count themselves in an int that the test
 * declares before the list, so it is still there when the list destroys them. The Localiza methods
 * set the index that Atual returns, and later calls act on it. TListFF may also work with a
 * basket, and then an operation's flags decide whether it is freed or handed back.
 */
#include "core/data/Listas.h"

#include <gtest/gtest.h>

namespace {

// Counts the objects alive, so that a test sees which ones a list freed.
struct Rastreado : TObjetoLista {
    // The counter is held by reference and must outlive the object.
    Rastreado(int& vivos, int id = 0) : vivos_(vivos), id_(id) { ++vivos_; }
    ~Rastreado() override { --vivos_; }
    int& vivos_;
    int id_;
};

class ListaRastreada : public TListaGenerica {
public:
    // Localiza calls this with the key it was given. The cast holds because these tests add
    // nothing but Rastreado objects.
    bool Compara(const TObjetoLista* item, const QVariantList& chave) const override
    {
        return static_cast<const Rastreado*>(item)->id_ == chave.value(0).toInt();
    }
};

}  // namespace

TEST(ListasTest, ExcluiMovesTheCurrentIndexAsTheOldListDid)
{
    int vivos = 0;
    ListaRastreada l;
    for (int i = 0; i < 3; ++i)
        l.AdicionaObjeto(QString::number(i), new Rastreado(vivos, i));
    EXPECT_EQ(l.Atual(), -1);
    ASSERT_TRUE(l.Localiza({2}));
    EXPECT_EQ(l.Atual(), 2);
    l.Exclui(0);                // whatever line goes, a current index above 0 is lowered
    EXPECT_EQ(l.Atual(), 1);
    EXPECT_EQ(vivos, 2);
    EXPECT_EQ(l.Texto(0), "1");
    // This removes the current line itself, and the index falls to the line before it.
    l.Exclui(1);
    EXPECT_EQ(l.Atual(), 0);
    l.Exclui(0);                // the last line
    EXPECT_EQ(l.Atual(), -1);
    EXPECT_EQ(vivos, 0);
    EXPECT_FALSE(l.Localiza({0}));
    EXPECT_EQ(l.Atual(), -1);
}

// A failed search leaves the index on the last match, whereas TListFF resets it to -1.
TEST(ListasTest, LocalizaWithoutMatchKeepsTheCurrentIndexAndTheListFreesItsObjects)
{
    int vivos = 0;
    {
        ListaRastreada l;
        l.AdicionaObjeto("a", new Rastreado(vivos, 1));
        l.AdicionaObjeto("b", new Rastreado(vivos, 2));
        ASSERT_TRUE(l.Localiza({1}));
        EXPECT_FALSE(l.Localiza({3}));
        EXPECT_EQ(l.Atual(), 0);
    }
    EXPECT_EQ(vivos, 0);
}

// The key is the period and the four numbers; the class name given when adding is not part of it.
TEST(ListasTest, ListMatriculaFindsByTheFiveValuesAndOwnsTheAttachedClass)
{
    int vivos = 0;
    {
        TListMatricula l;
        EXPECT_EQ(l.AdicionaMatricula("2004/1", "B2.3", 1, 2, 3, 100), 0);
        EXPECT_EQ(l.AdicionaMatricula("2004/1", "A1.1", 1, 1, 1, 100), 1);
        EXPECT_TRUE(l.LocalizaMatricula("2004/1", 1, 1, 1, 100));
        EXPECT_EQ(l.Atual(), 1);
        EXPECT_FALSE(l.LocalizaMatricula("2004/1", 1, 1, 1, 101));
        EXPECT_FALSE(l.LocalizaMatricula("2004/2", 1, 2, 3, 100));
        TMatricula* m = l.Matricula(0);
        EXPECT_EQ(m->Sgl_Tur, "B2.3");
        // PossuiObjeto starts out true, so the attached object is freed along with the enrolment
        // that holds it.
        EXPECT_TRUE(m->PossuiObjeto);
        m->Objeto = new Rastreado(vivos);
        // Sorting is by text and moves the lines, so an index taken before it may now point to
        // another enrolment.
        l.Ordena();
        EXPECT_EQ(l.Texto(0), "A1.1");
    }
    EXPECT_EQ(vivos, 0);
}

TEST(ListasTest, ListAlunoNivelTotalsPerCourseLevelAndStudent)
{
    TListAlunoNivel l;
    l.AdicionaAlunoNivel(1, 2, db::Money::parse("10.10"), 7);
    l.AdicionaAlunoNivel(1, 3, db::Money::parse("1.00"), 7);
    // The amount is not part of the key, so it can grow in place: 10.10 plus 0.20 gives 10.30.
    ASSERT_TRUE(l.LocalizaAlunoNivel(1, 2, 7));
    l.AlunoNivel(l.Atual())->SomaValor(db::Money::parse("0.20"));
    EXPECT_EQ(l.AlunoNivel(0)->Vlr_Total, db::Money::parse("10.30"));
    EXPECT_EQ(l.Texto(0), "");
    EXPECT_FALSE(l.LocalizaAlunoNivel(2, 1, 7));
}

TEST(ListasTest, ListaPMC)
{
    TListaPMC l;
    EXPECT_EQ(l.QtdMarcados(), 0);
    EXPECT_FALSE(l.HaConfirmados());
    // The returned pointer still belongs to the list. Flags set through it show at once in
    // QtdMarcados and HaConfirmados.
    TPMC* a = l.Adiciona(15, "2005/1", 1, 2, 3, "B2.3", "MP");
    l.Adiciona(16, "2005/1", 1, 2, 3, "B2.3", "");
    // The text joins period, class, a # and the student number, here 15.
    EXPECT_EQ(l.Texto(0), "2005/1B2.3#15");
    EXPECT_FALSE(a->Marcado || a->PreMatriculado || a->Confirmado);
    EXPECT_EQ(l.QtdMarcados(), 0);
    a->Marcado = true;
    a->Confirmado = true;
    EXPECT_EQ(l.QtdMarcados(), 1);
    EXPECT_TRUE(l.HaConfirmados());
    EXPECT_TRUE(l.LocalizaAluno(16));
    EXPECT_EQ(l.Atual(), 1);
}

namespace {

// An operation whose key and selection are fixed when it is made. Selecionado marks it as coming
// from the basket, and an update takes over nothing but Vlr_Pgr.
struct Mensalidade : TOpeFF {
    Mensalidade(int& vivos, TChaveFF chave, const char* valor, bool selecionado)
        : vivos_(vivos), chave_(std::move(chave)), valor_(db::Money::parse(valor)), selecionado_(selecionado)
    {
        ++vivos_;
    }
    ~Mensalidade() override { --vivos_; }
    bool Selecionado() const override { return selecionado_; }
    TChaveFF Chave() const override { return chave_; }
    db::Money Valor() const override { return valor_; }
    void AtualizaValores(const TValoresFF& v) override { valor_ = v.Vlr_Pgr; }
    int& vivos_;
    TChaveFF chave_;
    db::Money valor_;
    bool selecionado_;
};

// The basket owns whatever it receives. It must be declared after the counter and before the list,
// since its operations still count down when it is destroyed.
struct Cesta : TCestaFF {
    ~Cesta() override { qDeleteAll(itens); }
    void RecebeOperacao(TOpeFF* o) override { itens << o; }
    QList<TOpeFF*> itens;
};

}  // namespace

// Two operations share one key. The search returns the first that is not removed, and nullopt with
// index -1 once both are.
TEST(ListasTest, ListFFLocalizaSkipsRemovedOperations)
{
    int vivos = 0;
    TListFF l;
    const TChaveFF k{"2004/1", 5, 1, 2, 3, 4, 2};
    l.Adiciona(new Mensalidade(vivos, k, "80.00", false));
    l.Adiciona(new Mensalidade(vivos, k, "90.00", false));
    EXPECT_EQ(l.Localiza("2004/1", 5, 1, 2, 3, 4, 2), db::Money::parse("80.00"));
    // Acts on the current operation, so a successful Localiza has to come before it.
    l.MarcaRemovido();
    EXPECT_EQ(l.Localiza("2004/1", 5, 1, 2, 3, 4, 2), db::Money::parse("90.00"));
    EXPECT_EQ(l.Atual(), 1);
    l.MarcaRemovido();
    EXPECT_EQ(l.Localiza("2004/1", 5, 1, 2, 3, 4, 2), std::nullopt);
    EXPECT_EQ(l.Atual(), -1);
    EXPECT_EQ(l.Localiza("2004/1", 5, 1, 2, 3, 4, 3), std::nullopt);
}

// An emptied list frees what was made in it and hands back what came from the basket.
// LiberaRemovidos decides the fate of a removed basket operation: true, the default, frees it,
// while false hands it back too.
TEST(ListasTest, ListFFEsvaziaHandsBasketOperationsBack)
{
    int vivos = 0;
    Cesta cesta;
    const TChaveFF k{"2004/1", 5, 1, 2, 3, 4, 1};
    auto preenche = [&](TListFF& l) {
        l.Adiciona(new Mensalidade(vivos, k, "1.00", false));        // made here: freed
        auto* removido = new Mensalidade(vivos, k, "2.00", true);    // from the basket, removed
        removido->Removido = true;
        l.Adiciona(removido);
        l.Adiciona(new Mensalidade(vivos, k, "3.00", true));         // from the basket
    };
    {
        TListFF l(&cesta);
        l.LiberaRemovidos = false;
        preenche(l);
        l.Esvazia("OCX");
        EXPECT_EQ(l.Count(), 0);
        ASSERT_EQ(cesta.itens.size(), 2);
        // The removed mark is cleared before the operation goes back.
        EXPECT_FALSE(cesta.itens.at(0)->Removido);
        EXPECT_EQ(vivos, 2);
    }
    {
        TListFF l(&cesta);
        preenche(l);   // the destructor empties it for the cash desk, freeing removed operations
    }
    // The second list adds only its unremoved basket operation: two from before plus one.
    EXPECT_EQ(cesta.itens.size(), 3);
    EXPECT_EQ(vivos, 3);
}

TEST(ListasTest, ListFFRetiredOperationsNeverReachTheBasket)
{
    int vivos = 0;
    Cesta cesta;
    // The two keys differ only in their last value.
    const TChaveFF pago{"2004/1", 5, 1, 2, 3, 4, 1};
    const TChaveFF aberto{"2004/1", 5, 1, 2, 3, 4, 2};
    {
        TListFF l(&cesta);
        l.LiberaRemovidos = false;
        auto* removido = new Mensalidade(vivos, pago, "1.00", true);
        removido->Removido = true;
        l.Adiciona(removido);
        l.Adiciona(new Mensalidade(vivos, pago, "1.00", true));
        l.Adiciona(new Mensalidade(vivos, aberto, "2.00", true));
        EXPECT_TRUE(l.Localiza("2004/1", 5, 1, 2, 3, 4, 2));
        // Takes out both operations with this key, removed or not. The current one was at 2 and is
        // now at 0, still the same operation.
        l.RetiraParcela(pago);
        EXPECT_EQ(l.Count(), 1);
        EXPECT_EQ(l.Atual(), 0);
        EXPECT_EQ(vivos, 3);   // kept aside while the list lives

        TValoresFF novos;
        novos.Vlr_Pgr = db::Money::parse("2.50");
        l.AtualizaParcela(aberto, novos);
        EXPECT_EQ(l.Localiza("2004/1", 5, 1, 2, 3, 4, 2), db::Money::parse("2.50"));
    }
    // Retired operations are freed with the list even though LiberaRemovidos is false; only the
    // open one returns, with its new amount.
    ASSERT_EQ(cesta.itens.size(), 1);
    EXPECT_EQ(cesta.itens.at(0)->Valor(), db::Money::parse("2.50"));
    EXPECT_EQ(vivos, 1);
}

TEST(ListasTest, ObjTelaFindsNamesWithoutCaseWithinItsCount)
{
    TObjTela tela;
    EXPECT_EQ(tela.IndiceDe("Num_Per"), -1);  // no slot counts before DefineTamanho
    // The size has to be set before the names, because a name is looked up only within that count.
    tela.DefineTamanho(2);
    tela.DefineNome(0, "Cod_Alu");
    tela.DefineNome(1, "Num_Per");
    tela.DefineValor("2026/3", "NUM_PER");
    // Values of other types are read back as text.
    tela.DefineValor(42, "cod_alu");
    tela.DefineValor("x", "Outro");  // unknown name: nothing changes
    EXPECT_EQ(tela.IndiceDe("NUM_PER"), 1);
    EXPECT_EQ(tela.ObtemValor("num_per"), "2026/3");
    EXPECT_EQ(tela.ObtemValor("Cod_Alu"), "42");
    EXPECT_EQ(tela.ObtemValor("Outro"), "");
}
