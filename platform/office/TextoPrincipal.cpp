/*
 * Fills placeholders in the XML of a document's main text. Le builds a tree of nodes and
 * JuntaParagrafos lists its paragraphs; for each search JuntaSegmentos joins a paragraph's text
 * nodes into one string with the offset of each, so that a placeholder split over several runs or
 * spans is still found. Substitui maps the match back to those nodes, and GravaTextoPrincipal
 * writes the tree out. Nodes are heap-allocated and substitutions remove none, so the paragraph
 * pointers hold from one substitution to the next, while the joined string must be rebuilt.
 */
#include "platform/office/TextoPrincipal.h"

#include "platform/office/ErroDocumento.h"

#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <algorithm>
#include <memory>
#include <vector>

namespace office {

namespace {

// Elements are recognized by namespace and local name, since a document may bind any prefix to
// these namespaces.
const QString kW = QStringLiteral("http://schemas.openxmlformats.org/wordprocessingml/2006/main");
const QString kText = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:text:1.0");
const QString kDraw = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:drawing:1.0");

// Stands in the paragraph's text for whatever no placeholder may span: a tab, a break, a frame, inserted text.
constexpr QChar kSeparador = QChar(0);

// One node of the XML tree. It owns its children; pai is a plain back pointer that Anexa and
// InsereDepois set.
struct No {
    enum class Tipo { Elemento, Texto, Comentario, Instrucao, Dtd };
    Tipo tipo = Tipo::Elemento;
    QString nome;  // qualified name of an element, target of an instruction
    QString uri;
    QString local;
    QXmlStreamAttributes atributos;
    QXmlStreamNamespaceDeclarations espacos;
    QString texto;
    bool inserido = false;  // a value put in by a substitution
    No* pai = nullptr;
    std::vector<std::unique_ptr<No>> filhos;

    bool e(const QString& u, QStringView nomeLocal) const {
        return tipo == Tipo::Elemento && uri == u && local == nomeLocal;
    }
};

struct Documento {
    // A nameless holder whose children are the top-level nodes, such as a DTD and the root
    // element; it is not written itself.
    No raiz;
    QString versao;
    bool autonomo = false;
    QHash<QString, QString> prefixos;  // namespace -> the prefix the document gives it
    Formato formato = Formato::Odt;

    QString prefixo(const QString& uri, const QString& padrao) const { return prefixos.value(uri, padrao); }
};

No* Anexa(No* pai, std::unique_ptr<No> filho) {
    filho->pai = pai;
    pai->filhos.push_back(std::move(filho));
    return pai->filhos.back().get();
}

// The reader may deliver one stretch of text in pieces; joining them keeps it a single node.
void AnexaTexto(No* pai, const QString& texto) {
    if (!pai->filhos.empty() && pai->filhos.back()->tipo == No::Tipo::Texto) {
        pai->filhos.back()->texto += texto;
        return;
    }
    auto n = std::make_unique<No>();
    n->tipo = No::Tipo::Texto;
    n->texto = texto;
    Anexa(pai, std::move(n));
}

Documento Le(const QByteArray& xml, Formato formato) {
    Documento doc;
    doc.formato = formato;
    QXmlStreamReader r(xml);
    r.setNamespaceProcessing(true);
    No* atual = &doc.raiz;
    while (!r.atEnd()) {
        switch (r.readNext()) {
        case QXmlStreamReader::StartDocument:
            doc.versao = r.documentVersion().toString();
            doc.autonomo = r.isStandaloneDocument();
            break;
        case QXmlStreamReader::StartElement: {
            auto n = std::make_unique<No>();
            n->nome = r.qualifiedName().toString();
            n->uri = r.namespaceUri().toString();
            n->local = r.name().toString();
            n->atributos = r.attributes();
            n->espacos = r.namespaceDeclarations();
            // Remembered for the elements that NovoElemento makes; when a namespace is declared
            // more than once, the last prefix stays.
            for (const auto& d : n->espacos)
                doc.prefixos.insert(d.namespaceUri().toString(), d.prefix().toString());
            atual = Anexa(atual, std::move(n));
            break;
        }
        case QXmlStreamReader::EndElement:
            // The reader reports unbalanced tags as an error, so atual never climbs above raiz.
            atual = atual->pai;
            break;
        case QXmlStreamReader::Characters:
            AnexaTexto(atual, r.text().toString());
            break;
        case QXmlStreamReader::Comment:
        case QXmlStreamReader::ProcessingInstruction:
        case QXmlStreamReader::DTD: {
            auto n = std::make_unique<No>();
            if (r.tokenType() == QXmlStreamReader::Comment) {
                n->tipo = No::Tipo::Comentario;
                n->texto = r.text().toString();
            } else if (r.tokenType() == QXmlStreamReader::DTD) {
                n->tipo = No::Tipo::Dtd;
                n->texto = r.text().toString();
            } else {
                n->tipo = No::Tipo::Instrucao;
                n->nome = r.processingInstructionTarget().toString();
                n->texto = r.processingInstructionData().toString();
            }
            Anexa(atual, std::move(n));
            break;
        }
        default:
            break;
        }
    }
    // An error ends the loop just as the end of the document does; only this test keeps a tree cut
    // short from being used.
    if (r.hasError())
        throw ErroDocumento(QStringLiteral("O texto do documento não pôde ser lido: %1").arg(r.errorString()));
    return doc;
}

void Escreve(QXmlStreamWriter& w, const No& n) {
    switch (n.tipo) {
    case No::Tipo::Texto:
        w.writeCharacters(n.texto);
        return;
    case No::Tipo::Comentario:
        w.writeComment(n.texto);
        return;
    case No::Tipo::Instrucao:
        w.writeProcessingInstruction(n.nome, n.texto);
        return;
    case No::Tipo::Dtd:
        w.writeDTD(n.texto);
        return;
    case No::Tipo::Elemento:
        break;
    }
    // Qualified names are written as they were read, with the xmlns declarations as ordinary
    // attributes. This keeps the document's own prefixes, where the writer's namespace calls could
    // make up others.
    w.writeStartElement(n.nome);
    for (const auto& d : n.espacos) {
        const QString p = d.prefix().toString();
        w.writeAttribute(p.isEmpty() ? QStringLiteral("xmlns") : QStringLiteral("xmlns:") + p,
                         d.namespaceUri().toString());
    }
    for (const auto& a : n.atributos)
        w.writeAttribute(a.qualifiedName().toString(), a.value().toString());
    for (const auto& f : n.filhos)
        Escreve(w, *f);
    w.writeEndElement();
}

QByteArray GravaTextoPrincipal(const Documento& doc) {
    QByteArray saida;
    QXmlStreamWriter w(&saida);
    // Indentation added inside an ODF paragraph would be read as spaces of its text.
    w.setAutoFormatting(false);
    const QString versao = doc.versao.isEmpty() ? QStringLiteral("1.0") : doc.versao;
    if (doc.autonomo)
        w.writeStartDocument(versao, true);
    else
        w.writeStartDocument(versao);
    for (const auto& f : doc.raiz.filhos)
        Escreve(w, *f);
    w.writeEndDocument();
    return saida;
}

bool EParagrafo(const Documento& doc, const No& n) {
    if (doc.formato == Formato::Docx)
        return n.e(kW, u"p");
    return n.e(kText, u"p") || n.e(kText, u"h");
}

// Elements that hold no placeholder text themselves and break a placeholder that would run across them.
bool ESeparador(const Documento& doc, const No& n) {
    if (n.tipo != No::Tipo::Elemento)
        return false;
    // A paragraph nested in another is cut off here too, since JuntaParagrafos lists it as one of
    // its own.
    if (EParagrafo(doc, n))
        return true;
    if (doc.formato == Formato::Docx) {
        static const QSet<QString> nomes = {"tab",      "br",      "cr",     "ptab",         "sym",
                                            "drawing",  "pict",    "object", "noBreakHyphen", "softHyphen",
                                            "fldChar",  "instrText", "delText", "footnoteReference",
                                            "endnoteReference", "commentReference"};
        return n.uri == kW && nomes.contains(n.local);
    }
    static const QSet<QString> nomes = {"s", "tab", "line-break", "note", "soft-page-break"};
    return (n.uri == kText && nomes.contains(n.local)) || n.uri == kDraw;
}

// Whether a text node is paragraph text: inside w:t in WordprocessingML, in the paragraph or a span or link in ODF.
bool ETextoDoParagrafo(const Documento& doc, const No& pai) {
    // The white space that lays out the XML between runs sits outside w:t and so stays out of the
    // search.
    if (doc.formato == Formato::Docx)
        return pai.e(kW, u"t");
    return pai.e(kText, u"p") || pai.e(kText, u"h") || pai.e(kText, u"span") || pai.e(kText, u"a");
}

// A stretch of the joined text starting at inicio: as long as its node's text, or one character
// when texto is null.
struct Segmento {
    No* texto;  // null for a separator
    qsizetype inicio;
};

struct TextoParagrafo {
    QString texto;
    std::vector<Segmento> segmentos;
};

// The spans "Caro [no" and "me], ola" give "Caro [nome], ola" with segments at 0 and 8. Comments
// and instructions add nothing, so a placeholder may run across them. Separators are not entered.
void JuntaSegmentos(const Documento& doc, No& n, TextoParagrafo& tp) {
    for (auto& f : n.filhos) {
        if (f->tipo == No::Tipo::Texto) {
            if (!ETextoDoParagrafo(doc, n))
                continue;
            // A value already put in counts as one separator, whatever its length, so a later
            // placeholder is neither found inside it nor completed by it.
            tp.segmentos.push_back({f->inserido ? nullptr : f.get(), tp.texto.size()});
            tp.texto += f->inserido ? QString(kSeparador) : f->texto;
        } else if (ESeparador(doc, *f)) {
            tp.segmentos.push_back({nullptr, tp.texto.size()});
            tp.texto += kSeparador;
        } else if (f->tipo == No::Tipo::Elemento) {
            JuntaSegmentos(doc, *f, tp);
        }
    }
}

void JuntaParagrafos(const Documento& doc, No& n, std::vector<No*>& lista) {
    for (auto& f : n.filhos) {
        if (f->tipo != No::Tipo::Elemento)
            continue;
        if (EParagrafo(doc, *f))
            lista.push_back(f.get());
        // Goes down into paragraphs too: those of a text box or a note follow the one that
        // contains them.
        JuntaParagrafos(doc, *f, lista);
    }
}

std::unique_ptr<No> NovoTexto(const QString& texto, bool inserido) {
    auto n = std::make_unique<No>();
    n->tipo = No::Tipo::Texto;
    n->texto = texto;
    n->inserido = inserido;
    return n;
}

std::unique_ptr<No> NovoElemento(const Documento& doc, const QString& uri, const QString& local) {
    auto n = std::make_unique<No>();
    // An empty prefix means the document has this as its default namespace, where the name stands
    // bare.
    const QString p = doc.prefixo(uri, uri == kW ? QStringLiteral("w") : QStringLiteral("text"));
    n->nome = p.isEmpty() ? local : p + QLatin1Char(':') + local;
    n->uri = uri;
    n->local = local;
    return n;
}

// Word drops spaces at the ends of a w:t without this attribute, so "Caro " before a value would
// lose its space. An attribute already there is left as it is.
void PreservaEspacos(No& t) {
    for (const auto& a : t.atributos)
        if (a.qualifiedName() == QLatin1String("xml:space"))
            return;
    t.atributos.append(QStringLiteral("xml:space"), QStringLiteral("preserve"));
}

QStringList Linhas(const QString& valor) {
    QString v = valor;
    // CR LF is reduced first, or it would count as two breaks. An empty value gives one empty
    // line.
    v.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return v.split(QLatin1Char('\n'));
}

// WordprocessingML: the value goes into new w:t elements (w:br between its lines, w:tab for its tabs) of the same
// run, right after the one where the placeholder starts.
std::vector<std::unique_ptr<No>> ValorDocx(const Documento& doc, const QString& valor, const QString& sufixo) {
    // The value "a", tab, "b", line break, "c" gives w:t, w:tab, w:t, w:br, w:t. An empty value
    // still gives one empty w:t, which keeps the texts on its two sides apart in later searches.
    std::vector<std::unique_ptr<No>> nos;
    const QStringList linhas = Linhas(valor);
    for (qsizetype i = 0; i < linhas.size(); ++i) {
        if (i > 0)
            nos.push_back(NovoElemento(doc, kW, QStringLiteral("br")));
        const QStringList pedacos = linhas[i].split(QLatin1Char('\t'));
        for (qsizetype j = 0; j < pedacos.size(); ++j) {
            if (j > 0)
                nos.push_back(NovoElemento(doc, kW, QStringLiteral("tab")));
            auto t = NovoElemento(doc, kW, QStringLiteral("t"));
            PreservaEspacos(*t);
            Anexa(t.get(), NovoTexto(pedacos[j], true));
            nos.push_back(std::move(t));
        }
    }
    // What followed the placeholder in its w:t goes last and is not marked as inserted, so further
    // placeholders in it are still found.
    if (!sufixo.isEmpty()) {
        auto t = NovoElemento(doc, kW, QStringLiteral("t"));
        PreservaEspacos(*t);
        Anexa(t.get(), NovoTexto(sufixo, false));
        nos.push_back(std::move(t));
    }
    return nos;
}

// ODF collapses runs of spaces: a run after text keeps one space and counts the rest in text:s; at a line's
// start every space goes into text:s. Tabs become text:tab.
void LinhaOdt(const Documento& doc, const QString& linha, bool inicioLinha,
              std::vector<std::unique_ptr<No>>& nos) {
    // Cuts the line into runs of spaces, single tabs and words. "a", three spaces, "b" gives "a",
    // one plain space, a text:s with count 2, and "b"; at a line's start the three spaces would be
    // one text:s with count 3.
    static const QRegularExpression pedacos(QStringLiteral("( +|\\t|[^ \\t]+)"));
    for (auto it = pedacos.globalMatch(linha); it.hasNext();) {
        const QString p = it.next().captured(1);
        if (p == QLatin1String("\t")) {
            nos.push_back(NovoElemento(doc, kText, QStringLiteral("tab")));
        } else if (p.startsWith(QLatin1Char(' '))) {
            qsizetype resto = p.size();
            if (!inicioLinha) {
                nos.push_back(NovoTexto(QStringLiteral(" "), true));
                --resto;
            }
            if (resto > 0) {
                auto s = NovoElemento(doc, kText, QStringLiteral("s"));
                // A text:s without a count stands for one space.
                if (resto > 1)
                    s->atributos.append(doc.prefixo(kText, QStringLiteral("text")) + QStringLiteral(":c"),
                                        QString::number(resto));
                nos.push_back(std::move(s));
            }
        } else {
            nos.push_back(NovoTexto(p, true));
        }
        // Spaces after a tab go whole into text:s, as at a line's start.
        inicioLinha = p.startsWith(QLatin1Char('\t'));
    }
}

std::vector<std::unique_ptr<No>> ValorOdt(const Documento& doc, const QString& valor, bool aposEspaco,
                                          const QString& sufixo) {
    std::vector<std::unique_ptr<No>> nos;
    const QStringList linhas = Linhas(valor);
    for (qsizetype i = 0; i < linhas.size(); ++i) {
        if (i > 0)
            nos.push_back(NovoElemento(doc, kText, QStringLiteral("line-break")));
        // Only the first line can continue the text before the placeholder; each one after a
        // text:line-break starts a line.
        LinhaOdt(doc, linhas[i], i > 0 || aposEspaco, nos);
    }
    if (!sufixo.isEmpty())
        nos.push_back(NovoTexto(sufixo, false));
    return nos;
}

// The reference must be a child of its pai. Inserting may move the vector's storage, so pos is
// taken anew from each insert and stepped past it, which also keeps the nodes in their order.
void InsereDepois(No* referencia, std::vector<std::unique_ptr<No>> nos) {
    No* pai = referencia->pai;
    auto pos = std::find_if(pai->filhos.begin(), pai->filhos.end(),
                            [&](const std::unique_ptr<No>& f) { return f.get() == referencia; });
    ++pos;
    for (auto& n : nos) {
        n->pai = pai;
        pos = pai->filhos.insert(pos, std::move(n));
        ++pos;
    }
}

// The offsets in tp must describe the text as it stands before this change. With "Caro [no" and
// "me], ola" and a match of 6 characters at 5, fim is 11: the first node keeps "Caro " and the
// value goes after it; the second starts at 8 and loses its first 3 characters, leaving ", ola".
void Substitui(const Documento& doc, const TextoParagrafo& tp, qsizetype inicio, qsizetype tamanho,
               const QString& valor) {
    const qsizetype fim = inicio + tamanho;
    for (std::size_t k = 0; k < tp.segmentos.size(); ++k) {
        const Segmento& s = tp.segmentos[k];
        if (!s.texto)
            continue;
        const qsizetype comeco = s.inicio;
        const qsizetype final = comeco + s.texto->texto.size();
        // Ends are exclusive, so a node that merely touches the match is left alone.
        if (final <= inicio || comeco >= fim)
            continue;
        No* t = s.texto;
        // Holds for one node alone, where the placeholder starts, so the value goes in once and
        // takes that node's formatting.
        if (comeco <= inicio) {
            const QString prefixo = t->texto.left(inicio - comeco);
            // Not empty only when the placeholder also ends in this node: for "[a]" in "[a] e [b]"
            // fim is 3 and " e [b]" is moved behind the value.
            const QString sufixo = fim < final ? t->texto.mid(fim - comeco) : QString();
            t->texto = prefixo;
            if (doc.formato == Formato::Docx) {
                PreservaEspacos(*t->pai);
                // The reference is the w:t and not its text node, so the new elements become its
                // siblings in the run.
                InsereDepois(t->pai, ValorDocx(doc, valor, sufixo));
            } else {
                // Tells LinhaOdt whether a leading space of the value would be lost in the
                // collapsing: at the paragraph's start or after white space it would, and a
                // separator is treated the same.
                const bool aposEspaco = inicio == 0 || tp.texto.at(inicio - 1).isSpace() ||
                                        tp.texto.at(inicio - 1) == kSeparador;
                InsereDepois(t, ValorOdt(doc, valor, aposEspaco, sufixo));
            }
        } else {
            // A node wholly inside the placeholder is left empty, not removed.
            t->texto = t->texto.mid(std::min(fim, final) - comeco);
        }
    }
}

// Takes the first exact match, case included, in document order. The joined text is built anew on
// each call, because the substitution before it may have shifted the offsets.
bool SubstituiPrimeira(const Documento& doc, const std::vector<No*>& paragrafos, const Substituicao& s) {
    for (No* p : paragrafos) {
        TextoParagrafo tp;
        JuntaSegmentos(doc, *p, tp);
        const qsizetype pos = tp.texto.indexOf(s.marcador);
        if (pos >= 0) {
            Substitui(doc, tp, pos, s.marcador.size(), s.valor);
            return true;
        }
    }
    return false;
}

// Reduces each run of white space to one space and drops it at the start or after a space or line
// break. The text read so far comes in as anterior, so a run split over two spans counts once: "a
// " and " b" read as "a b".
QString LeituraOdt(const QString& texto, const QString& anterior) {
    QString saida;
    for (QChar c : texto) {
        if (c.isSpace()) {
            const QString& ate = saida.isEmpty() ? anterior : saida;
            if (ate.isEmpty() || ate.back() == QLatin1Char(' ') || ate.back() == QLatin1Char('\n'))
                continue;
            c = QLatin1Char(' ');
        }
        saida += c;
    }
    return saida;
}

void TextoLido(const Documento& doc, const No& n, QString& saida) {
    for (const auto& f : n.filhos) {
        if (f->tipo == No::Tipo::Texto) {
            if (ETextoDoParagrafo(doc, n))
                saida += doc.formato == Formato::Odt ? LeituraOdt(f->texto, saida) : f->texto;
            continue;
        }
        // Nested paragraphs are passed over because TextoDosParagrafos reads each of them by
        // itself.
        if (f->tipo != No::Tipo::Elemento || EParagrafo(doc, *f))
            continue;
        // These tests must come before ESeparador, which holds for the same elements and would
        // drop them from the text. A text:s without a readable count gives one space.
        if (f->e(kW, u"br") || f->e(kW, u"cr") || f->e(kText, u"line-break"))
            saida += QLatin1Char('\n');
        else if (f->e(kW, u"tab") || f->e(kText, u"tab"))
            saida += QLatin1Char('\t');
        else if (f->e(kText, u"s"))
            saida += QString(std::max(1, f->atributos.value(kText, QStringLiteral("c")).toInt()), QLatin1Char(' '));
        else if (!ESeparador(doc, *f))
            TextoLido(doc, *f, saida);
    }
}

}  // namespace

QByteArray PreencheTextoPrincipal(const QByteArray& xml, Formato formato, const QList<Substituicao>& substituicoes) {
    Documento doc = Le(xml, formato);
    std::vector<No*> paragrafos;
    JuntaParagrafos(doc, doc.raiz, paragrafos);
    // Each item fills one occurrence, in list order: the same marker given twice fills its first
    // place and then its second.
    for (const Substituicao& s : substituicoes)
        if (!s.marcador.isEmpty())
            SubstituiPrimeira(doc, paragrafos, s);
    return GravaTextoPrincipal(doc);
}

QByteArray PreencheTodasTextoPrincipal(const QByteArray& xml, Formato formato, const QList<Substituicao>& substituicoes) {
    Documento doc = Le(xml, formato);
    std::vector<No*> paragrafos;
    JuntaParagrafos(doc, doc.raiz, paragrafos);
    // An empty marker would be found in any text and the loop would not end. Otherwise each turn
    // takes one occurrence away, and values put in are not searched, so even a value that contains
    // its own marker is not filled again.
    for (const Substituicao& s : substituicoes)
        if (!s.marcador.isEmpty())
            while (SubstituiPrimeira(doc, paragrafos, s)) {
            }
    return GravaTextoPrincipal(doc);
}

QStringList TextoDosParagrafos(const QByteArray& xml, Formato formato) {
    Documento doc = Le(xml, formato);
    std::vector<No*> paragrafos;
    JuntaParagrafos(doc, doc.raiz, paragrafos);
    QStringList textos;
    // An empty paragraph gives an empty string, so the list has one item for each paragraph.
    for (const No* p : paragrafos) {
        QString t;
        TextoLido(doc, *p, t);
        textos << t;
    }
    return textos;
}

}  // namespace office
