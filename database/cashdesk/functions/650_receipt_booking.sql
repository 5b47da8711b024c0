-- Booking of a cash-desk receipt: instalments settled, fees recorded, documents created and the money put in
-- the cashier's bulletin, all in the caller's transaction. Every refusal raises, so nothing is half-written.

-- The status of an enrolment once one of its instalments is written off. A pre-enrolment ("PM") becomes "MP";
-- a regular course's becomes "MD" instead when the student has another period's open financial record
-- (Flg_MatDep "O"), an earlier regular enrolment of the same language without a result ("A"), or both ("AO").
-- The validity of the pre-enrolment is cleared. Any other status stays.
CREATE OR REPLACE FUNCTION dbo.SpStatusAposPagamento(pNumPer varchar, pCodCur integer, pNumNiv integer,
                                                     pNumTur integer, pCodAlu integer)
RETURNS void
LANGUAGE plpgsql SECURITY DEFINER
SET search_path = dbo, public, pg_temp
AS $$
DECLARE
    vPerLV varchar := coalesce((SELECT NULLIF(btrim(P.sNumPerLV), '') FROM TbParametros P LIMIT 1), '9999/9');
    vRegular boolean;
    vIdioma char(1);
    vDep varchar := '';
BEGIN
    SELECT C.Tip_Cur <> 'F' AND pNumPer <> vPerLV, C.Cod_Idi INTO vRegular, vIdioma
      FROM TbCursos C WHERE C.Cod_Cur = pCodCur;
    IF coalesce(vRegular, true) THEN
        IF EXISTS (SELECT 1 FROM TbMatricula M
                     JOIN TbCursos C ON C.Cod_Cur = M.Cod_Cur
                    WHERE M.Cod_Alu = pCodAlu AND M.Num_Per < pNumPer AND M.Num_Per <> vPerLV
                      AND M.Flg_Mat IN ('MP', 'MD') AND coalesce(M.Via_HE, 'N') = 'N' AND M.Flg_Apr IS NULL
                      AND C.Cod_Idi = vIdioma AND C.Tip_Cur <> 'F') THEN
            vDep := 'A';
        END IF;
        IF EXISTS (SELECT 1 FROM TbFF F
                     JOIN TbMatricula M ON M.Num_Per = F.Num_Per AND M.Cod_Cur = F.Cod_Cur AND M.Num_Niv = F.Num_Niv
                                       AND M.Num_Tur = F.Num_Tur AND M.Cod_Alu = F.Cod_Alu AND M.Flg_FF = 'A'
                    WHERE F.Cod_Alu = pCodAlu AND F.Num_Per <> pNumPer AND F.Cod_Bxa IS NULL) THEN
            vDep := vDep || 'O';
        END IF;
    END IF;
    UPDATE TbMatricula M
       SET Flg_Mat = CASE WHEN vDep = '' THEN 'MP' ELSE 'MD' END,
           Flg_MatDep = NULLIF(vDep, ''),
           Dat_ValPreMat = NULL
     WHERE M.Num_Per = pNumPer AND M.Cod_Cur = pCodCur AND M.Num_Niv = pNumNiv AND M.Num_Tur = pNumTur
       AND M.Cod_Alu = pCodAlu AND M.Flg_Mat = 'PM'
       AND EXISTS (SELECT 1 FROM TbFF F
                    WHERE F.Num_Per = M.Num_Per AND F.Cod_Cur = M.Cod_Cur AND F.Num_Niv = M.Num_Niv
                      AND F.Num_Tur = M.Num_Tur AND F.Cod_Alu = M.Cod_Alu AND F.Cod_Bxa IS NOT NULL);
END
$$;
REVOKE EXECUTE ON FUNCTION dbo.SpStatusAposPagamento(varchar, integer, integer, integer, integer) FROM PUBLIC, "Usuarios";

-- Helpers of earlier versions of the receipt.
DROP FUNCTION IF EXISTS dbo.FnJsonLinhas(jsonb);
DROP FUNCTION IF EXISTS dbo.FnMovRecebimento(varchar, integer, varchar, numeric, integer, varchar, integer, varchar);
DROP FUNCTION IF EXISTS dbo.FnContaCreOperacao(varchar, varchar);
DROP FUNCTION IF EXISTS dbo.FnContasOperacoes(varchar, varchar[]);
DROP FUNCTION IF EXISTS dbo.FnItensRecebimento(jsonb, jsonb, varchar, varchar, varchar, varchar);
DROP FUNCTION IF EXISTS dbo.FnLinhasMens(jsonb);
DROP FUNCTION IF EXISTS dbo.FnLinhasTaxa(jsonb);
DROP FUNCTION IF EXISTS dbo.FnLinhasCheque(jsonb);
DROP FUNCTION IF EXISTS dbo.FnValoresSimples(jsonb, text[]);
DROP FUNCTION IF EXISTS dbo.FnCaminhoValoresSimples(text[]);

-- The basket's instalment and fee rows and the cheques of a receipt, numbered in their order (by ordinality: a
-- window function would cost a window node in every statement these are inlined in). Keys are read as the tables
-- spell the columns (Num_Per), as the cash desk sends them (each spelling read costs a column in every statement
-- these are inlined in); amounts come as the text they were sent in, read as numbers once the receipt has found
-- each to be one.
CREATE FUNCTION dbo.FnLinhasMens(pLinhas jsonb)
RETURNS TABLE (Ord bigint, Num_Per varchar, Cod_Alu integer, Tip_Alu varchar, Nom_Alu varchar, Cod_Cur integer,
               Num_Niv integer, Num_Tur integer, Plano integer, Parcela integer, Vlr_Parc text, Vlr_Mul text,
               Vlr_Dsc text, Vlr_Pgr text, Vlr_DebCre text, Flg_DebCre varchar, Vlr_TarCob text, Num_Alt integer)
LANGUAGE sql IMMUTABLE
AS $$
    -- An instalment that carries no balance comes with an empty flag: it reads as none.
    SELECT J.Ordinality, J."Num_Per", J."Cod_Alu", J."Tip_Alu", J."Nom_Alu", J."Cod_Cur", J."Num_Niv", J."Num_Tur",
           J."Plano", J."Parcela", J."Vlr_Parc", J."Vlr_Mul", J."Vlr_Dsc", J."Vlr_Pgr", J."Vlr_DebCre",
           nullif(trim(J."Flg_DebCre"), ''), J."Vlr_TarCob", J."Num_Alt"
      FROM ROWS FROM (jsonb_to_recordset(pLinhas) AS (
           "Num_Per" varchar, "Cod_Alu" integer, "Tip_Alu" varchar, "Nom_Alu" varchar, "Cod_Cur" integer,
           "Num_Niv" integer, "Num_Tur" integer, "Plano" integer, "Parcela" integer, "Vlr_Parc" text, "Vlr_Mul" text,
           "Vlr_Dsc" text, "Vlr_Pgr" text, "Vlr_DebCre" text, "Flg_DebCre" varchar, "Vlr_TarCob" text,
           "Num_Alt" integer)) WITH ORDINALITY AS J
$$;
CREATE FUNCTION dbo.FnLinhasTaxa(pLinhas jsonb)
RETURNS TABLE (Ord bigint, Cod_Alu integer, Tip_Alu varchar, Nom_Alu varchar, Qtd integer, Pco_Unit text,
               Cod_Tax integer)
LANGUAGE sql IMMUTABLE
AS $$
    SELECT J.Ordinality, J."Cod_Alu", J."Tip_Alu", J."Nom_Alu", J."Qtd", J."Pco_Unit", J."Cod_Tax"
      FROM ROWS FROM (jsonb_to_recordset(pLinhas) AS (
           "Cod_Alu" integer, "Tip_Alu" varchar, "Nom_Alu" varchar, "Qtd" integer, "Pco_Unit" text,
           "Cod_Tax" integer)) WITH ORDINALITY AS J
$$;
CREATE FUNCTION dbo.FnLinhasCheque(pLinhas jsonb)
RETURNS TABLE (Ord bigint, Num_Banco varchar, Num_Agc varchar, Num_Cnt varchar, Num_Chq varchar, Vlr_Chq text,
               Flg_Sta varchar, Flg_Tip varchar, Dat_Dep date, Cod_Alu integer, Nom_Alu varchar)
LANGUAGE sql IMMUTABLE
AS $$
    SELECT J.Ordinality, J."Num_Banco", J."Num_Agc", J."Num_Cnt", J."Num_Chq", J."Vlr_Chq", J."Flg_Sta", J."Flg_Tip",
           J."Dat_Dep", J."Cod_Alu", J."Nom_Alu"
      FROM ROWS FROM (jsonb_to_recordset(pLinhas) AS (
           "Num_Banco" varchar, "Num_Agc" varchar, "Num_Cnt" varchar, "Num_Chq" varchar, "Vlr_Chq" text,
           "Flg_Sta" varchar, "Flg_Tip" varchar, "Dat_Dep" date, "Cod_Alu" integer, "Nom_Alu" varchar))
           WITH ORDINALITY AS J
$$;

-- Whether a part of a receipt is a list of rows (a JSON array of objects), or not sent.
CREATE OR REPLACE FUNCTION dbo.FnSaoLinhas(pLinhas jsonb)
RETURNS boolean
LANGUAGE sql IMMUTABLE
AS $$
    SELECT pLinhas IS NULL
        OR (jsonb_typeof(pLinhas) = 'array' AND NOT jsonb_path_exists(pLinhas, '$[*] ? (@.type() != "object")'))
$$;

-- The message for an amount of a receipt, sent as text, that is not a finite number (text, NaN, Infinity) or
-- is beyond the money columns (ten billion, once rounded to the cent); none for an amount. Blanks around it are those
-- the conversion skips: a space of another script would pass \s and fail the conversion.
CREATE OR REPLACE FUNCTION dbo.FnValorNaoFinito(pValor text, pCampo text)
RETURNS text
LANGUAGE sql STABLE
AS $$
    SELECT CASE WHEN pValor !~ '^[ \t\n\v\f\r]*[-+]?([0-9]+[.]?[0-9]*|[.][0-9]+)([eE][-+]?[0-9]+)?[ \t\n\v\f\r]*$'
                THEN format('O valor "%s" informado em %s não é um número finito', dbo.FnValorMostrado(pValor),
                            pCampo)
                -- An exponent of four digits is beyond any column (and slow to convert); strpos spares the
                -- pattern to the amounts without one.
                WHEN (strpos(pValor, 'e') > 0 OR strpos(pValor, 'E') > 0) AND pValor ~ '[eE][-+]?[0-9]{4}'
                  OR abs(round(pValor::numeric, 2)) >= 1e10
                THEN format('O valor "%s" informado em %s está fora do limite do campo', dbo.FnValorMostrado(pValor),
                            pCampo) END
$$;

-- Whether pCodAlu, the student a receipt names (-1 none), is one of the students of its lines (pAlunos; none
-- when it names none).
CREATE OR REPLACE FUNCTION dbo.FnAlunoDoRecebimento(pCodAlu integer, pAlunos integer[])
RETURNS boolean
LANGUAGE sql IMMUTABLE
AS $$
    SELECT CASE WHEN pCodAlu = -1 THEN coalesce(cardinality(pAlunos), 0) = 0
                ELSE coalesce(pCodAlu = ANY (pAlunos), false) END
$$;

-- The first payment-entry rule a cheque of a receipt breaks (0 none): a value of a cent or more, bank, branch,
-- account and number typed, a cheque ("N") or pre-dated one ("P") to deposit ("A"), a pre-dated one dated after
-- today and only it dated, and the receipt's student's (pAlunoConfere: he is a student of its lines). The value is
-- one the receipt has found to be a number.
CREATE OR REPLACE FUNCTION dbo.FnFalhaCheque(pVlrChq text, pNumBanco varchar, pNumAgc varchar, pNumCnt varchar,
                                            pNumChq varchar, pFlgSta varchar, pFlgTip varchar, pDatDep date,
                                            pCodAluChq integer, pCodAlu integer, pAlunoConfere boolean)
RETURNS integer
LANGUAGE sql STABLE
AS $$
    SELECT CASE WHEN pVlrChq IS NULL OR round(pVlrChq::numeric, 2) <= 0 THEN 1
                WHEN coalesce(btrim(pNumBanco), '') = '' THEN 2
                WHEN coalesce(btrim(pNumAgc), '') = '' THEN 3
                WHEN coalesce(btrim(pNumCnt), '') = '' THEN 4
                WHEN coalesce(btrim(pNumChq), '') = '' THEN 5
                WHEN pFlgSta IS DISTINCT FROM 'A' OR pFlgTip IS NULL OR pFlgTip NOT IN ('N', 'P') THEN 6
                WHEN pFlgTip = 'P' AND (pDatDep IS NULL OR pDatDep <= current_date) THEN 7
                WHEN pFlgTip = 'N' AND pDatDep IS NOT NULL THEN 8
                WHEN pCodAluChq IS DISTINCT FROM NULLIF(pCodAlu, -1) OR NOT pAlunoConfere THEN 9
                ELSE 0 END
$$;

-- The cheques of a receipt, each with the first rule it breaks.
CREATE OR REPLACE FUNCTION dbo.FnChequesRecebimento(pCheques jsonb, pCodAlu integer, pAlunoConfere boolean)
RETURNS TABLE (Ord bigint, Num_Banco varchar, Num_Agc varchar, Num_Cnt varchar, Num_Chq varchar, Vlr_Chq text,
               Flg_Sta varchar, Flg_Tip varchar, Dat_Dep date, Cod_Alu integer, Nom_Alu varchar, Falha integer)
LANGUAGE sql STABLE
AS $$
    SELECT J.*, dbo.FnFalhaCheque(J.Vlr_Chq, J.Num_Banco, J.Num_Agc, J.Num_Cnt, J.Num_Chq, J.Flg_Sta, J.Flg_Tip,
                                  J.Dat_Dep, J.Cod_Alu, pCodAlu, pAlunoConfere)
      FROM dbo.FnLinhasCheque(pCheques) J
$$;

-- An amount as the cash desk writes it ("1234,50"), for the receipt's messages.
CREATE OR REPLACE FUNCTION dbo.FnTextoValor(pValor numeric)
RETURNS text
LANGUAGE sql IMMUTABLE
AS $$
    SELECT replace(to_char(pValor, 'FM999999999990.00'), '.', ',')
$$;

-- The message of the first rule a receipt breaks: pGrupo tells the instalments (1), fees (2), cheques (3) or a
-- student's net amount (4), pFalha the rule, pDados the failing row as the receipt read it. Written apart from the
-- booking so that a receipt that passes never prepares them.
CREATE OR REPLACE FUNCTION dbo.FnMensagemRecusaRecebimento(pGrupo integer, pFalha integer, pDados jsonb)
RETURNS text
LANGUAGE plpgsql STABLE
SET search_path = dbo, public, pg_temp
AS $$
DECLARE
    vAluno integer := (pDados ->> 'cod_alu')::integer;
    vNome varchar := (SELECT A.Nom_Alu FROM TbAlunos A WHERE A.Cod_Alu = vAluno);
    vParcela text := pDados ->> 'parcela';
    vTaxa text := pDados ->> 'cod_tax';
    vCheque text := pDados ->> 'num_chq';
    vLiquido numeric := (pDados ->> 'liquido')::numeric;
    vAjuste numeric := (pDados ->> 'ajuste')::numeric;
BEGIN
    IF pGrupo = 1 THEN
        RETURN CASE pFalha
            WHEN 1 THEN format('A parcela %s do aluno %s (%s) não está mais em aberto: foi baixada ou excluída por '
                               'outro usuário.', vParcela, coalesce(vNome, pDados ->> 'nom_alu'), vAluno)
            WHEN 2 THEN format('A parcela %s do aluno %s (%s) foi alterada por outro usuário. Refaça a seleção das '
                               'parcelas.', vParcela, vNome, vAluno)
            WHEN 3 THEN format('A ficha financeira do aluno %s (%s) está fechada; a parcela %s não pode ser recebida.',
                               vNome, vAluno, vParcela)
            WHEN 4 THEN format('O aluno %s (%s) tem parcela anterior à %s em aberto; receba as parcelas em ordem.',
                               vNome, vAluno, vParcela)
            WHEN 5 THEN format('O valor a receber da parcela %s do aluno %s (%s) não confere com os seus componentes.',
                               vParcela, vNome, vAluno)
            WHEN 6 THEN format('O saldo de débito/crédito do aluno %s (%s) mudou desde a seleção. Refaça a seleção '
                               'das parcelas.', vNome, vAluno)
            WHEN 7 THEN format('A parcela %s do aluno %s (%s) está mais de uma vez neste recebimento.', vParcela,
                               coalesce(vNome, pDados ->> 'nom_alu'), vAluno)
            WHEN 8 THEN format('A parcela %s do aluno %s (%s) só pode ser recebida de aluno da filial.', vParcela,
                               coalesce(vNome, pDados ->> 'nom_alu'), vAluno)
            WHEN 9 THEN format('A parcela %s do aluno %s (%s) é de uma matrícula do histórico escolar e não pode ser '
                               'recebida.', vParcela, vNome, vAluno)
            WHEN 10 THEN format('A parcela %s do aluno %s (%s) é de uma matrícula de outra filial e não pode ser '
                                'recebida aqui.', vParcela, vNome, vAluno)
            WHEN 11 THEN pDados ->> 'msgpreco'
            ELSE format('Os valores da parcela %s do aluno %s (%s) não conferem com a ficha financeira (parcela %s, '
                        'desconto %s, multa %s, tarifa de cobrança %s). Refaça a seleção das parcelas.', vParcela,
                        vNome, vAluno, FnTextoValor((pDados ->> 'vlrpar')::numeric),
                        FnTextoValor((pDados ->> 'vlrdsc')::numeric), FnTextoValor((pDados ->> 'vlrmul')::numeric),
                        FnTextoValor((pDados ->> 'vlrtarcob')::numeric)) END;
    ELSIF pGrupo = 2 THEN
        RETURN CASE pFalha
            WHEN 1 THEN format('A pessoa da taxa %s deve ser um aluno da filial ("M") ou outra pessoa ("O").', vTaxa)
            WHEN 2 THEN format('A taxa %s está mais de uma vez para a mesma pessoa neste recebimento.', vTaxa)
            WHEN 3 THEN format('A taxa %s não está cadastrada.', vTaxa)
            WHEN 4 THEN format('A quantidade da taxa %s deve ser de pelo menos 1.', vTaxa)
            WHEN 8 THEN format('A quantidade da taxa %s (%s) leva o seu total além do limite do documento.', vTaxa,
                               pDados ->> 'qtd')
            WHEN 5 THEN format('O preço da taxa %s (%s) não confere com o cadastro (%s). Refaça a seleção das taxas.',
                               vTaxa, coalesce(FnTextoValor((pDados ->> 'pco_unit')::numeric), '-'),
                               FnTextoValor((pDados ->> 'vlr_tax')::numeric))
            WHEN 7 THEN format('Informe o nome da pessoa ("O") da taxa %s.', vTaxa)
            ELSE format('Aluno %s não encontrado; recebimento não efetuado.', vAluno) END;
    ELSIF pGrupo = 3 THEN
        RETURN CASE pFalha
            WHEN 1 THEN format('O valor do cheque %s deve ser maior que zero.', coalesce(vCheque, ''))
            WHEN 2 THEN 'Digitação de campo "Banco" obrigatória.'
            WHEN 3 THEN 'Digitação de campo "Agência" obrigatória.'
            WHEN 4 THEN 'Digitação de campo "Nº da Conta" obrigatória.'
            WHEN 5 THEN 'Digitação de campo "Nº do Cheque" obrigatória.'
            WHEN 6 THEN format('O cheque %s deve ser um cheque ("N") ou pré-datado ("P") a depositar ("A").', vCheque)
            WHEN 7 THEN 'Data do cheque pré-datado deve ser maior que a data atual.'
            WHEN 8 THEN format('O cheque %s não é pré-datado e não tem data de depósito.', vCheque)
            ELSE format('O cheque %s não é do aluno deste recebimento.', vCheque) END;
    END IF;
    IF vAjuste < 0 AND vLiquido >= 0 THEN
        RETURN format('A falta de valor de %s a lançar como débito na FF é maior que o valor líquido das '
                      'mensalidades do aluno %s (%s) neste recebimento (%s).', FnTextoValor(-vAjuste), vNome, vAluno,
                      FnTextoValor(vLiquido));
    END IF;
    RETURN format('O crédito do aluno %s (%s) supera o valor líquido das suas mensalidades neste recebimento em %s.',
                  vNome, vAluno, FnTextoValor(-(vLiquido + vAjuste)));
END
$$;
REVOKE EXECUTE ON FUNCTION dbo.FnMensagemRecusaRecebimento(integer, integer, jsonb) FROM PUBLIC, "Usuarios";

-- Books one receipt. pCheques holds TbCheques rows (bank data, value, type, status, deposit date; the bulletin
-- is the receipt's, the student the receipt's student's); pProdutos, pTaxas and pMensalidades the basket's rows
-- with the work-table columns of the cash desk, staged in no table. Returns the documents created, in creation
-- order. pCodAluDebCre is the receipt's student (-1 none); pFlgDebCre "C"/"D" records the difference pVlrDebCre
-- as his credit/debit, "N" ignores it. What each student paid is added to the branch's current period (pNumPer,
-- the workstation's, and pRB are kept for the callers and not used).
-- The server is the judge of money: every instalment is priced again as the financial record shows it
-- (FnValorParcelaAberta: value, discount, fine, bank fee, carried balance) and every fee from TbTaxas; a line
-- whose amounts differ from these by a cent or more is refused, as are a repeated line, an instalment of another
-- branch or of a history enrolment, and a cheque that breaks the payment entry's rules or is not the receipt's
-- student's. What is written is the server's amounts. The rows are checked and written set by set, not line by
-- line: a receipt costs a fixed number of statements whatever it holds.
DROP FUNCTION IF EXISTS dbo.SpRecebeMovCaixa(varchar, varchar, integer, jsonb, jsonb, jsonb, jsonb, varchar, integer,
                                            numeric, integer, varchar);
CREATE FUNCTION dbo.SpRecebeMovCaixa(pNumPer varchar, pSglUni varchar, pNumBCX integer, pCheques jsonb,
                                     pProdutos jsonb, pTaxas jsonb, pMensalidades jsonb, pFlgDebCre varchar,
                                     pCodAluDebCre integer, pVlrDebCre numeric, pCodUsu integer, pRB varchar)
RETURNS TABLE (Cod_NF integer)
LANGUAGE plpgsql SECURITY DEFINER
SET search_path = dbo, public, pg_temp
-- Custom plans would be made again on every call for the statements over the JSON rows, whose estimates never
-- favour the generic plan: planning then costs more than the booking. A receipt touches a few rows of large
-- tables, each by its key; the JSON rows are estimated at a hundred, for which a middle-sized table (balances,
-- bulletins) would be read whole and hashed: sequential scans are put aside (and with them the compilation their
-- cost would call for), and merge joins, which sort both sides of a few rows; hash joins and hash aggregates, whose
-- tables cost more to set up on every call than a few rows cost to sort or loop over. The functions and triggers it
-- runs inherit these settings, which end with the call.
SET plan_cache_mode = force_generic_plan
SET enable_seqscan = off
SET enable_mergejoin = off
SET enable_hashjoin = off
SET enable_hashagg = off
SET jit = off
AS $$
#variable_conflict use_column
DECLARE
    vCodUsu integer := FnUsuarioCaixa();
    vPerLV varchar;
    vPerAtu varchar;
    vAgora timestamp(0) := LOCALTIMESTAMP(0);
    vSequenciaNF regclass;
    vAut integer;
    vAutAntes integer;
    vAlunosPrd integer[];
    vMens jsonb;
    vTax jsonb;
    vOpes jsonb;
    vAlunoConfere boolean;
    vAjuste numeric := 0;
    vNivelPer varchar;
    vNivelCur integer;
    vNivelNiv integer;
    vOrdAjuste bigint := 0;
    vLin record;
    vNaoFinito text;
    vCamposSimples boolean;
    vValoresSimples boolean;
    vValores dbo.TpValorParcela[];
    vDocs integer[];
    vDocsPrd integer[] := '{}';
    vTotalPrd numeric;
    vSoCheques boolean := coalesce(pMensalidades, '[]') = '[]' AND coalesce(pTaxas, '[]') = '[]';
BEGIN
    IF pCodUsu IS DISTINCT FROM vCodUsu THEN
        RAISE EXCEPTION 'O recebimento só pode ser feito pelo próprio usuário conectado.'
            USING ERRCODE = 'insufficient_privilege';
    END IF;
    -- The caller is an active user (FnUsuarioCaixa above); the right is all that is left to check.
    IF NOT TemDireito('MitOpeCxa') THEN
        RAISE EXCEPTION 'Usuário sem permissão para operar o caixa.' USING ERRCODE = 'insufficient_privilege';
    END IF;
    vAut := coalesce(FnTravaBcxDoUsuario(pSglUni, pNumBCX, vCodUsu), 0);
    vAutAntes := vAut;
    IF coalesce(pFlgDebCre, 'N') NOT IN ('N', 'C', 'D') THEN
        RAISE EXCEPTION 'Código de acerto inválido: %.', pFlgDebCre;
    END IF;
    IF NOT (FnSaoLinhas(pCheques) AND FnSaoLinhas(pProdutos) AND FnSaoLinhas(pTaxas)
            AND FnSaoLinhas(pMensalidades)) THEN
        RAISE EXCEPTION 'Os dados do recebimento não são listas de linhas; recebimento não efetuado.';
    END IF;
    -- The lines' fields at a glance, in one statement that reads them as the booking does: every key a whole
    -- number (a text that is none stops the reading), every cheque's date written plainly, and, apart, every
    -- amount a number below a billion. Only lines that fail it are read field by field for the message: the field
    -- check's loop and the amounts' paths cost a receipt more than all its other checks of the JSON.
    BEGIN
        SELECT coalesce(bool_and(V.Campos), true), coalesce(bool_and(V.Valores), true)
          INTO vCamposSimples, vValoresSimples
          FROM (SELECT true, (abs(T."Vlr_Parc"::numeric) < 1e9 AND abs(T."Vlr_Mul"::numeric) < 1e9
                              AND abs(T."Vlr_Dsc"::numeric) < 1e9 AND abs(T."Vlr_Pgr"::numeric) < 1e9
                              AND abs(T."Vlr_DebCre"::numeric) < 1e9 AND abs(T."Vlr_TarCob"::numeric) < 1e9)
                             IS NOT FALSE
                  FROM jsonb_to_recordset(pMensalidades) AS T("Cod_Alu" integer, "Cod_Cur" integer, "Num_Niv" integer,
                       "Num_Tur" integer, "Plano" integer, "Parcela" integer, "Num_Alt" integer, "Vlr_Parc" text,
                       "Vlr_Mul" text, "Vlr_Dsc" text, "Vlr_Pgr" text, "Vlr_DebCre" text, "Vlr_TarCob" text)
                UNION ALL
                SELECT true, abs(X."Pco_Unit"::numeric) < 1e9 IS NOT FALSE
                  FROM jsonb_to_recordset(pTaxas) AS X("Cod_Alu" integer, "Qtd" integer, "Cod_Tax" integer,
                                                       "Pco_Unit" text)
                UNION ALL
                SELECT FnDataSimples(C."Dat_Dep") IS NOT FALSE, abs(C."Vlr_Chq"::numeric) < 1e9 IS NOT FALSE
                  FROM jsonb_to_recordset(pCheques) AS C("Cod_Alu" integer, "Dat_Dep" text, "Vlr_Chq" text)
                UNION ALL
                SELECT true, true FROM jsonb_to_recordset(pProdutos) AS P("Cod_Alu" integer)) V(Campos, Valores);
    EXCEPTION WHEN invalid_text_representation OR numeric_value_out_of_range THEN
        vCamposSimples := false;
        vValoresSimples := false;
    END;
    IF NOT vCamposSimples THEN
        PERFORM ExigeCamposDasLinhas(pMensalidades, '{"Cod_Alu": "integer", "Cod_Cur": "integer",
                                     "Num_Niv": "integer", "Num_Tur": "integer", "Plano": "integer",
                                     "Parcela": "integer", "Num_Alt": "integer"}', 'recebimento não efetuado'),
                ExigeCamposDasLinhas(pTaxas, '{"Cod_Alu": "integer", "Qtd": "integer", "Cod_Tax": "integer"}',
                                     'recebimento não efetuado'),
                ExigeCamposDasLinhas(pCheques, '{"Cod_Alu": "integer", "Dat_Dep": "date"}',
                                     'recebimento não efetuado'),
                ExigeCamposDasLinhas(pProdutos, '{"Cod_Alu": "integer"}', 'recebimento não efetuado');
    END IF;
    IF pVlrDebCre IN ('NaN', 'Infinity', '-Infinity') THEN
        RAISE EXCEPTION 'O valor do acerto de débito/crédito (%) não é um número finito; recebimento não efetuado.',
            pVlrDebCre;
    END IF;
    IF pVlrDebCre < 0 THEN
        RAISE EXCEPTION 'O valor do acerto de débito/crédito não pode ser negativo; recebimento não efetuado.';
    END IF;
    -- Nought fits every column: only an amount sent is measured against the column's limit, whose reading would
    -- cost every receipt without one a call and a catalogue query.
    IF pVlrDebCre <> 0 THEN
        PERFORM ExigeCabeNaColuna('O valor do acerto de débito/crédito está além do limite do campo; recebimento '
                                  'não efetuado.', 'dbo.TbDebCrePer', 'Vlr_DebCre', pVlrDebCre);
    END IF;
    -- A receipt of nothing would only put its cheques in the bulletin, in place of cash.
    IF vSoCheques AND coalesce(pProdutos, '[]') = '[]' THEN
        RAISE EXCEPTION 'Não há valores a receber.';
    END IF;

    -- Without instalments and fees the products and then their cheques are all there is to write.
    IF vSoCheques THEN
        SELECT R.Docs, R.Alunos, R.Total INTO vDocsPrd, vAlunosPrd, vTotalPrd
          FROM FnRecebeProdutos(pSglUni, pNumBCX, vCodUsu, vAut, pProdutos, pCheques) R;
        vDocsPrd := coalesce(vDocsPrd, '{}');
        SELECT * INTO vLin FROM FnGravaChequesProdutos(pSglUni, pNumBCX, pCheques, pCodAluDebCre, vAlunosPrd,
                                                       vValoresSimples) R;
        vNaoFinito := vLin.NaoFinito;
    ELSE
        IF jsonb_array_length(coalesce(pProdutos, '[]')) > 0 THEN
            SELECT R.Docs, R.Aut INTO vDocsPrd, vAut
              FROM FnRecebeProdutos(pSglUni, pNumBCX, vCodUsu, vAut, pProdutos, pCheques) R;
        END IF;

        -- One statement locks the instalments in key order, so two receipts touching the same ones never wait on each
        -- other crosswise; reads the branch's parameters (the receipt is the own branch's; the period of the holiday
        -- courses) and the JSON rows; tells whether the receipt's student is a student of its lines (none when it
        -- has none); and gives the cash operations the receipt books with their credit accounts (Flg_Mtz "N": the
        -- branch's accounting code, a point and the account) and the first one that cannot be booked.
        WITH Lidas AS MATERIALIZED (
            SELECT 1 AS k, T.Num_Per, T.Cod_Alu, T.Cod_Cur, T.Num_Niv, T.Num_Tur, T.Plano, T.Parcela,
                   coalesce(T.Tip_Alu, 'M') AS Tip_Alu
              FROM FnLinhasMens(pMensalidades) T
            UNION ALL
            SELECT 2, NULL, X.Cod_Alu, NULL, NULL, NULL, NULL, NULL, coalesce(X.Tip_Alu, 'M')
              FROM FnLinhasTaxa(pTaxas) X
            UNION ALL
            -- A buyer of products is a student of the receipt too (his pre-dated cheques pay later instalments).
            SELECT 4, NULL, P.Cod_Alu, NULL, NULL, NULL, NULL, NULL, coalesce(P.Tip_Alu, 'M')
              FROM FnLinhasProduto(pProdutos) P),
        -- Called only when there are instalments to lock.
        Travadas AS (
            SELECT FnTravaParcelas(A.Chaves) AS Qtd
              FROM (SELECT array_agg(ROW(T.Num_Per, T.Cod_Alu, T.Cod_Cur, T.Num_Niv, T.Num_Tur, T.Plano, T.Parcela,
                                         NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL)::TpBaixaParcela)
                           AS Chaves
                      FROM Lidas T WHERE T.k = 1) A
             WHERE A.Chaves IS NOT NULL),
        Parametros AS (
            SELECT coalesce(NULLIF(btrim(min(P.sNumPerLV)), ''), '9999/9') AS PerLV, count(*) > 0 AS Propria,
                   min(P.Num_PerAtu) AS PerAtu
              FROM (SELECT P.sNumPerLV, P.Num_PerAtu FROM TbParametros P WHERE P.Sgl_Uni = pSglUni OFFSET 0) P),
        Resumo AS (
            SELECT FnAlunoDoRecebimento(pCodAluDebCre, array_agg(L.Cod_Alu) FILTER (WHERE L.Tip_Alu = 'M'))
                       AS AlunoConfere,
                   array_remove(ARRAY[CASE WHEN bool_or(L.k = 1 AND L.Num_Per IS DISTINCT FROM P.PerLV) THEN 'RM' END,
                                      CASE WHEN bool_or(L.k = 1 AND L.Num_Per = P.PerLV) THEN 'RF' END,
                                      CASE WHEN bool_or(L.k = 2) THEN 'RT' END,
                                      CASE WHEN bool_or(L.k = 1) THEN 'RU' END,
                                      CASE WHEN bool_or(L.k = 1) THEN 'TB' END]::varchar[], NULL) AS Operacoes
              FROM Parametros P
             CROSS JOIN Lidas L)
        SELECT P.PerLV, P.PerAtu, P.Propria, S.AlunoConfere, S.Operacoes, O.Contas, O.Falha,
               (SELECT Qtd FROM Travadas) AS Travadas
          INTO vLin
          FROM Parametros P
         CROSS JOIN Resumo S
         CROSS JOIN LATERAL (
               SELECT coalesce(jsonb_object_agg(C.Tip_Ope, jsonb_build_object(
                          'num_cnt', C.Num_Cnt, 'dsc_his', C.Dsc_His, 'cod_cfo', C.Cod_CFO)) FILTER (WHERE C.Falha = 0),
                               '{}') AS Contas,
                      -- The first operation that cannot be booked and why (its place times ten plus the cause).
                      min(C.Ord * 10 + C.Falha) FILTER (WHERE C.Falha <> 0) AS Falha
                 FROM FnContasOperacoes(pSglUni, S.Operacoes, NULL) C) O;
        -- Unless the amounts passed at a glance, the first that is not a finite number (text, NaN, Infinity), each
        -- line's read on the line itself (no row per amount).
        IF NOT vValoresSimples THEN
            SELECT min(V.NaoFinito) INTO vNaoFinito
              FROM (SELECT least(FnValorNaoFinito(T.Vlr_Parc, 'Vlr_Parc'), FnValorNaoFinito(T.Vlr_Mul, 'Vlr_Mul'),
                                 FnValorNaoFinito(T.Vlr_Dsc, 'Vlr_Dsc'), FnValorNaoFinito(T.Vlr_Pgr, 'Vlr_Pgr'),
                                 FnValorNaoFinito(T.Vlr_DebCre, 'Vlr_DebCre'),
                                 FnValorNaoFinito(T.Vlr_TarCob, 'Vlr_TarCob')) AS NaoFinito
                      FROM FnLinhasMens(pMensalidades) T
                    UNION ALL
                    SELECT FnValorNaoFinito(X.Pco_Unit, 'Pco_Unit') FROM FnLinhasTaxa(pTaxas) X
                    UNION ALL
                    SELECT FnValorNaoFinito(C.Vlr_Chq, 'Vlr_Chq') FROM FnLinhasCheque(pCheques) C) V;
        END IF;
    END IF;
    IF NOT vLin.Propria THEN
        RAISE EXCEPTION 'O recebimento só pode ser feito na própria filial.' USING ERRCODE = 'insufficient_privilege';
    END IF;
    IF vNaoFinito IS NOT NULL THEN
        RAISE EXCEPTION '%; recebimento não efetuado.', vNaoFinito;
    END IF;
    vMens := coalesce(pMensalidades, '[]');
    vTax := coalesce(pTaxas, '[]');

    -- The difference settled as a credit or debit goes on the level of the student's first instalment here.
    IF pFlgDebCre IN ('C', 'D') AND coalesce(pVlrDebCre, 0) <> 0 THEN
        SELECT T.Num_Per, T.Cod_Cur, T.Num_Niv, T.Ord INTO vNivelPer, vNivelCur, vNivelNiv, vOrdAjuste
          FROM FnLinhasMens(vMens) T
         WHERE T.Cod_Alu = pCodAluDebCre AND coalesce(T.Tip_Alu, 'M') = 'M' ORDER BY T.Ord LIMIT 1;
        IF NOT FOUND THEN
            RAISE EXCEPTION 'Impossível lançar na FF: não há parcela do aluno % neste recebimento.', pCodAluDebCre;
        END IF;
        vAjuste := round(pVlrDebCre, 2) * CASE pFlgDebCre WHEN 'C' THEN 1 ELSE -1 END;
    END IF;
    -- Without instalments and fees the products' statement has written all there was.
    IF vSoCheques THEN
        IF vLin.FalhaCheque IS NOT NULL THEN
            RAISE EXCEPTION '%', FnMensagemRecusaRecebimento(3, vLin.FalhaCheque, vLin.DadosCheque);
        END IF;
        -- Cheques within what the products booked leave no change (the bulletin, locked, has no other movement).
        IF vLin.Valor > vTotalPrd THEN
            PERFORM FnExigeTrocoEmDinheiro(pSglUni, pNumBCX, vAutAntes, vLin.Valor);
        END IF;
        FOREACH Cod_NF IN ARRAY vDocsPrd LOOP
            RETURN NEXT;
        END LOOP;
        RETURN;
    END IF;
    vPerLV := vLin.PerLV;
    vPerAtu := vLin.PerAtu;
    vAlunoConfere := vLin.AlunoConfere;
    vOpes := vLin.Contas;
    IF vLin.Falha IS NOT NULL THEN
        RAISE EXCEPTION '%', format(CASE vLin.Falha % 10
                                        WHEN 1 THEN 'A operação de caixa "%s" não está cadastrada; recebimento não '
                                                    'efetuado.'
                                        WHEN 2 THEN 'A operação de caixa "%s" não tem conta de crédito; recebimento '
                                                    'não efetuado.'
                                        ELSE 'A conta da operação de caixa "%s" não pôde ser formada: a filial não '
                                             'tem código contábil.' END, vLin.Operacoes[vLin.Falha / 10]);
    END IF;

    -- Looked up once, by the receipts that draw documents here: named in the statement, it would be read from the
    -- catalogue for every document.
    vSequenciaNF := pg_get_serial_sequence('dbo.tbnfemitida', 'cod_nf')::regclass;

    -- The amounts the server computes for the instalments: every open instalment of each student and period of the
    -- lines (only their keys read from the basket), under the locks. A statement of its own: inlined into the
    -- booking's, the rule's plan would make that one too large to stay in the processor's cache from one receipt
    -- to the next.
    SELECT array_agg(V) INTO vValores
      FROM (SELECT DISTINCT T."Num_Per", T."Cod_Alu"
              FROM jsonb_to_recordset(vMens) AS T("Num_Per" varchar, "Cod_Alu" integer)) K
     CROSS JOIN LATERAL FnValorParcelaAberta(K."Num_Per", K."Cod_Alu", true, true) V;

    -- Checked and booked in one statement. Every line is checked on what its instalment holds now, under the lock
    -- (every part of the statement reads the state before it), against the amounts the server computed for it
    -- (Valores); the fees against their register, the cheques against the payment entry's rules. The first
    -- failure is reported (instalments in key order, then fees, cheques and the students' net amounts), with the
    -- first rule it breaks, and the whole receipt is then refused; nothing is written (nor a document code drawn)
    -- unless every line passes. Written together, at the server's amounts: the cheques received, the fees paid and
    -- the documents with their items; then, as the bank return writes them, the instalments (with the balances
    -- they consume and what each student paid in the period) and the movements. Rows are written in the order
    -- they are read in (the basket's; the documents' in their codes' order), with no sort to pay for.
    WITH Mens AS MATERIALIZED (SELECT * FROM FnLinhasMens(vMens)),
    Valores AS MATERIALIZED (SELECT * FROM unnest(vValores)),
    Linhas AS MATERIALIZED (
        SELECT T.*, V.VlrPar, V.VlrDsc, V.VlrMul, V.VlrTarCob, V.VlrDebCre, V.FlgDebCre,
               V.VlrPagar, V.Msg AS MsgPreco,
               -- Each rule reads the other lines through a subquery, not a window: every window costs a sort and
               -- its state on every call, whatever the receipt holds.
               CASE WHEN EXISTS (SELECT 1 FROM Mens T2
                                  WHERE T2.Num_Per = T.Num_Per AND T2.Cod_Alu = T.Cod_Alu AND T2.Cod_Cur = T.Cod_Cur
                                    AND T2.Num_Niv = T.Num_Niv AND T2.Num_Tur = T.Num_Tur AND T2.Plano = T.Plano
                                    AND T2.Parcela = T.Parcela AND T2.Ord <> T.Ord) THEN 7
                    WHEN coalesce(T.Tip_Alu, 'M') <> 'M' THEN 8
                    WHEN Mt.Flg_FF = 'F' THEN 3
                    -- Gone, or written off by another receipt.
                    WHEN V.Num_Par IS NULL THEN 1
                    WHEN V.Num_Alt <> coalesce(T.Num_Alt, 0) THEN 2
                    WHEN Mt.Via_HE = 'S' THEN 9
                    WHEN btrim(coalesce(Mt.Sgl_Uni, '')) <> btrim(pSglUni) THEN 10
                    -- An earlier open instalment of the enrolment is not in the receipt.
                    WHEN EXISTS (SELECT 1 FROM Valores E
                                  WHERE E.Num_Per = T.Num_Per AND E.Cod_Alu = T.Cod_Alu AND E.Cod_Cur = T.Cod_Cur
                                    AND E.Num_Niv = T.Num_Niv AND E.Num_Tur = T.Num_Tur AND E.Pla_Pgto = T.Plano
                                    AND E.Num_Par < T.Parcela
                                    AND NOT EXISTS (SELECT 1 FROM Mens T2
                                                     WHERE T2.Num_Per = E.Num_Per AND T2.Cod_Alu = E.Cod_Alu
                                                       AND T2.Cod_Cur = E.Cod_Cur AND T2.Num_Niv = E.Num_Niv
                                                       AND T2.Num_Tur = E.Num_Tur AND T2.Plano = E.Pla_Pgto
                                                       AND T2.Parcela = E.Num_Par)) THEN 4
                    WHEN V.Erro = 2 THEN 11
                    -- A carried balance is the level's, on its first open instalment: it must still be there, in
                    -- that direction and amount.
                    WHEN coalesce(T.Flg_DebCre, 'N') NOT IN ('N', 'C', 'D')
                         OR round(coalesce(T.Vlr_DebCre::numeric, 0), 2) <> V.VlrDebCre
                         OR (V.VlrDebCre <> 0 AND T.Flg_DebCre IS DISTINCT FROM V.FlgDebCre) THEN 6
                    WHEN round(coalesce(T.Vlr_Parc::numeric, 0), 2) <> V.VlrPar OR round(coalesce(T.Vlr_Dsc::numeric, 0), 2) <> V.VlrDsc
                         OR round(coalesce(T.Vlr_Mul::numeric, 0), 2) <> V.VlrMul
                         OR round(coalesce(T.Vlr_TarCob::numeric, 0), 2) <> V.VlrTarCob THEN 12
                    WHEN T.Vlr_Pgr IS NULL OR round(T.Vlr_Pgr::numeric, 2) <> V.VlrPagar THEN 5
                    ELSE 0 END AS Falha
          FROM Mens T
          -- Only the columns read: a joined table row is carried whole, and its layout built on every call.
          LEFT JOIN LATERAL (SELECT M.Flg_FF, M.Via_HE, M.Sgl_Uni FROM TbMatricula M
                              WHERE M.Num_Per = T.Num_Per AND M.Cod_Alu = T.Cod_Alu AND M.Cod_Cur = T.Cod_Cur
                                AND M.Num_Niv = T.Num_Niv AND M.Num_Tur = T.Num_Tur LIMIT 1) Mt ON true
          LEFT JOIN Valores V ON V.Num_Per = T.Num_Per AND V.Cod_Alu = T.Cod_Alu AND V.Cod_Cur = T.Cod_Cur
                             AND V.Num_Niv = T.Num_Niv AND V.Num_Tur = T.Num_Tur AND V.Pla_Pgto = T.Plano
                             AND V.Num_Par = T.Parcela),
    -- Read once for the fees and their repetitions.
    TaxasLidas AS MATERIALIZED (SELECT * FROM FnLinhasTaxa(vTax)),
    Taxas AS MATERIALIZED (
        SELECT X.*, Tx.Vlr_Tax,
               CASE WHEN coalesce(X.Tip_Alu, 'M') NOT IN ('M', 'O') THEN 1
                    -- Another person is known by name only: the document is addressed to it.
                    WHEN X.Tip_Alu = 'O' AND coalesce(btrim(X.Nom_Alu), '') = '' THEN 7
                    -- The same fee of the same person on another line (the few lines read again: a window would
                    -- cost a sort on every call).
                    WHEN EXISTS (SELECT 1 FROM TaxasLidas X2
                                  WHERE coalesce(X2.Tip_Alu, 'M') = coalesce(X.Tip_Alu, 'M')
                                    AND CASE WHEN X2.Tip_Alu = 'O' THEN X2.Nom_Alu ELSE X2.Cod_Alu::text END
                                        IS NOT DISTINCT FROM
                                        CASE WHEN X.Tip_Alu = 'O' THEN X.Nom_Alu ELSE X.Cod_Alu::text END
                                    AND X2.Cod_Tax IS NOT DISTINCT FROM X.Cod_Tax AND X2.Ord <> X.Ord) THEN 2
                    WHEN Tx.Cod_Tax IS NULL THEN 3
                    WHEN X.Qtd IS NULL OR X.Qtd < 1 THEN 4
                    -- The line's total must fit the document's item.
                    WHEN X.Qtd * Tx.Vlr_Tax >= 1e10 THEN 8
                    WHEN X.Pco_Unit IS NULL OR round(X.Pco_Unit::numeric, 2) <> Tx.Vlr_Tax THEN 5
                    WHEN coalesce(X.Tip_Alu, 'M') = 'M' AND Al.Existe IS NULL THEN 6
                    ELSE 0 END AS Falha
          FROM TaxasLidas X
          LEFT JOIN TbTaxas Tx ON Tx.Cod_Tax = X.Cod_Tax
          -- The student looked up by key, line by line: a NOT EXISTS here is planned as a hash of every student.
          LEFT JOIN LATERAL (SELECT true AS Existe FROM TbAlunos A WHERE A.Cod_Alu = X.Cod_Alu LIMIT 1) Al ON true),
    Cheques AS MATERIALIZED (SELECT * FROM FnChequesRecebimento(pCheques, pCodAluDebCre, vAlunoConfere)),
    -- The instalments' net amount per student and operation, with the difference settled on its level: the money
    -- the bulletin takes for them cannot be negative.
    Liquidos AS (
        SELECT L.Cod_Alu,
               sum(L.VlrPar - L.VlrDsc
                   + CASE L.FlgDebCre WHEN 'D' THEN 1 WHEN 'C' THEN -1 ELSE 0 END * L.VlrDebCre) AS Liquido,
               CASE WHEN bool_or(L.Ord = vOrdAjuste) THEN vAjuste ELSE 0 END AS Ajuste
          FROM Linhas L
         GROUP BY L.Cod_Alu, L.Num_Per = vPerLV),
    -- The failing rows with what their messages need; the messages are written only when there is one.
    Falhas AS (
        -- Pos orders the failures of a group: the instalments in key order, the rest in the basket's.
        SELECT 1 AS Grupo, ROW(L.Num_Per, L.Cod_Alu, L.Cod_Cur, L.Num_Niv, L.Num_Tur, L.Plano, L.Parcela, L.Ord) AS Pos,
               L.Falha, to_jsonb(L) AS Dados
          FROM Linhas L WHERE L.Falha <> 0
        UNION ALL
        SELECT 2, ROW(X.Ord), X.Falha, to_jsonb(X) FROM Taxas X WHERE X.Falha <> 0
        UNION ALL
        SELECT 3, ROW(C.Ord), C.Falha, to_jsonb(C) FROM Cheques C WHERE C.Falha <> 0
        UNION ALL
        SELECT 4, ROW(Q.Cod_Alu), 1, to_jsonb(Q) FROM Liquidos Q WHERE Q.Liquido + Q.Ajuste < 0),
    Emitidos AS (
        INSERT INTO TbCheques (Sgl_Uni, Num_BCX, Num_Banco, Num_Agc, Num_Cnt, Num_Chq, Vlr_Chq, Flg_Sta, Flg_Tip,
                               Dat_Dep, Cod_Alu, Nom_Alu)
        SELECT pSglUni, pNumBCX, J.Num_Banco, J.Num_Agc, J.Num_Cnt, J.Num_Chq, J.Vlr_Chq::numeric, J.Flg_Sta, J.Flg_Tip,
               J.Dat_Dep, J.Cod_Alu, J.Nom_Alu
          FROM Cheques J WHERE NOT EXISTS (SELECT 1 FROM Falhas)),
    Pagas AS (
        INSERT INTO TbTaxasPagas (Cod_Alu, Cod_Tax, Dat_Pgt, Qtd, Cod_Usu)
        SELECT T.Cod_Alu, T.Cod_Tax, vAgora, T.Qtd, vCodUsu FROM Taxas T
         WHERE NOT EXISTS (SELECT 1 FROM Falhas) AND T.Tip_Alu = 'M' AND T.Cod_Alu > 0),
    -- The documents, one per person and fiscal operation, in the order the persons first appear in the basket,
    -- their codes drawn in that order; their items, numbered from 1 in the basket's order; and the movements
    -- (written after the statement), document by document: per operation the instalments net of discount (with
    -- the settled difference on the level it was recorded on, so the bulletin holds the money received), their
    -- fines and bank fees, a document's regular instalments ("RM") before its holiday courses' ("RF"); then the
    -- fees. Each document sums its movements as it groups its lines.
    I AS MATERIALIZED (
        SELECT 0 AS Tipo, L.Ord, (CASE WHEN L.Num_Per = vPerLV THEN 'RF' ELSE 'RM' END)::varchar AS Tip_Ope,
               'M:' || L.Cod_Alu AS Pessoa, CASE WHEN L.Num_Per = vPerLV THEN vOpes->'RF'->>'cod_cfo'
                                                ELSE vOpes->'RM'->>'cod_cfo' END AS Cod_CFO,
               'M'::varchar AS Tip_Alu, L.Cod_Alu AS CodPessoa, L.Nom_Alu, L.Cod_Alu AS AlunoItem, L.Num_Per, L.Cod_Cur,
               L.Num_Niv, L.Num_Tur, L.Plano, L.Parcela, L.VlrDsc, L.VlrMul, L.VlrTarCob,
               L.VlrPar - L.VlrDsc + CASE L.FlgDebCre WHEN 'D' THEN 1 WHEN 'C' THEN -1 ELSE 0 END * L.VlrDebCre
               + CASE WHEN L.Ord = vOrdAjuste THEN vAjuste ELSE 0 END AS Liquido,
               NULL::integer AS Cod_Tax, NULL::integer AS Qtd, L.VlrPagar AS Total
          FROM Linhas L
        UNION ALL
        SELECT 1, X.Ord, 'RT', CASE WHEN X.Tip_Alu = 'O' THEN 'O:' || coalesce(X.Nom_Alu, '') ELSE 'M:' || X.Cod_Alu END,
               vOpes->'RT'->>'cod_cfo', coalesce(X.Tip_Alu, 'M'), CASE WHEN X.Tip_Alu = 'O' THEN -1 ELSE X.Cod_Alu END,
               X.Nom_Alu, NULLIF(CASE WHEN X.Tip_Alu = 'O' THEN -1 ELSE X.Cod_Alu END, -1), NULL, NULL, NULL, NULL,
               NULL, NULL, NULL, NULL, NULL, NULL, X.Cod_Tax, X.Qtd, X.Qtd * X.Vlr_Tax
          FROM Taxas X),
    D AS MATERIALIZED (
        -- The document codes come from the identity's sequence, drawn in the documents' order, which they then
        -- keep. A student's document is addressed to the responsible party of his register, read once for it and
        -- its movements.
        SELECT nextval(vSequenciaNF)::integer AS Cod_NF, X.*,
               CASE WHEN X.Tip_Alu = 'O' THEN X.Nom_Alu ELSE A.Nom_Alu END AS Nome,
               CASE WHEN X.Tip_Alu = 'O' THEN X.Nom_Alu
                    ELSE coalesce(CASE A.Flg_Res WHEN 'P' THEN A.Nom_Pai WHEN 'M' THEN A.Nom_Mae
                                                 WHEN 'O' THEN A.Nom_Res ELSE A.Nom_Alu END, A.Nom_Alu) END AS Nom_Dst,
               A.Num_CPFRes, A.End_Res, A.Bai_Res, A.Cid_Res, A.CEP_Res, A.UF_Res
          FROM (SELECT I.Pessoa, I.Cod_CFO, min(I.CodPessoa) AS Cod_Alu, min(I.Tip_Alu) AS Tip_Alu,
                       min(I.Nom_Alu) AS Nom_Alu, sum(I.Total) AS Total,
                       sum(I.Liquido) FILTER (WHERE I.Tip_Ope = 'RM') AS LiquidoRM,
                       sum(I.VlrMul) FILTER (WHERE I.Tip_Ope = 'RM') AS MultasRM,
                       sum(I.VlrTarCob) FILTER (WHERE I.Tip_Ope = 'RM') AS TarifasRM,
                       sum(I.Liquido) FILTER (WHERE I.Tip_Ope = 'RF') AS LiquidoRF,
                       sum(I.VlrMul) FILTER (WHERE I.Tip_Ope = 'RF') AS MultasRF,
                       sum(I.VlrTarCob) FILTER (WHERE I.Tip_Ope = 'RF') AS TarifasRF,
                       sum(I.Total) FILTER (WHERE I.Tipo = 1) AS Taxas
                  FROM I
                 WHERE NOT EXISTS (SELECT 1 FROM Falhas)
                 GROUP BY I.Pessoa, I.Cod_CFO
                 ORDER BY min(I.Tipo * 1000000 + I.Ord), I.Cod_CFO
                OFFSET 0) X
          LEFT JOIN LATERAL (SELECT A.Flg_Res, A.Nom_Pai, A.Nom_Mae, A.Nom_Res, A.Nom_Alu, A.Num_CPFRes, A.End_Res,
                                    A.Bai_Res, A.Cid_Res, A.CEP_Res, A.UF_Res
                               FROM TbAlunos A WHERE A.Cod_Alu = X.Cod_Alu LIMIT 1) A ON true),
    Notas AS (
        INSERT INTO TbNFEmitida (Cod_NF, Sgl_Uni, Num_BCX, Cod_CFO, Cod_Alu, Nom_Dst, Num_CPFCGCDst, End_Dst, Bai_Dst,
                                 Cid_Dst, CEP_Dst, UF_Dst, Dat_Emi, Dat_Cri, Flg_Sit, Flg_Rec, Vlr_Prd, Vlr_Ser, Vlr_Tot)
        SELECT D.Cod_NF, pSglUni, pNumBCX, D.Cod_CFO, NULLIF(D.Cod_Alu, -1), left(D.Nom_Dst, 50), D.Num_CPFRes,
               D.End_Res, D.Bai_Res, D.Cid_Res, D.CEP_Res, D.UF_Res, vAgora::date, vAgora, 'N', 'S', 0, D.Total, D.Total
          FROM D),
    Itens AS (
        INSERT INTO TbServicosNFEmi (Cod_NF, Num_Ite, Num_Per, Cod_Alu, Cod_Cur, Num_Niv, Num_Tur, Pla_Pgto, Num_Par,
                                     Vlr_Des, Cod_Tax, Qtd, Vlr_Tot, Vlr_Mul, Dat_Cri)
        SELECT D.Cod_NF, row_number() OVER (PARTITION BY D.Cod_NF ORDER BY I.Tipo, I.Ord), I.Num_Per, I.AlunoItem,
               I.Cod_Cur, I.Num_Niv, I.Num_Tur, I.Plano, I.Parcela, I.VlrDsc, I.Cod_Tax, I.Qtd, I.Total, I.VlrMul, vAgora
          FROM I JOIN D ON D.Pessoa = I.Pessoa AND D.Cod_CFO IS NOT DISTINCT FROM I.Cod_CFO),
    -- Document by document (D is in the codes' order), each one's with an amount, in the order listed.
    M AS (SELECT D.Cod_NF, D.Nome, D.Tip_Alu AS TipDoc, NULLIF(D.Cod_Alu, -1) AS AlunoDoc, V.Tip_Ope, V.Valor
            FROM D CROSS JOIN LATERAL (VALUES ('RM', D.LiquidoRM), ('RU', D.MultasRM), ('TB', D.TarifasRM),
                                              ('RF', D.LiquidoRF), ('RU', D.MultasRF), ('TB', D.TarifasRF),
                                              ('RT', D.Taxas)) AS V(Tip_Ope, Valor)
           WHERE V.Valor <> 0)
    SELECT R.Grupo, R.Falha, R.Dados,
           (SELECT array_agg(ROW(L.Num_Per, L.Cod_Alu, L.Cod_Cur, L.Num_Niv, L.Num_Tur, L.Plano, L.Parcela, 1, L.VlrPar,
                                 L.VlrMul, L.VlrTarCob, L.VlrDebCre, L.FlgDebCre, L.VlrPagar, vAgora::date,
                                 NULL)::TpBaixaParcela
                            ORDER BY L.Num_Per, L.Cod_Alu, L.Cod_Cur, L.Num_Niv, L.Num_Tur, L.Plano, L.Parcela, L.Ord)
              FROM Linhas L) AS Baixas,
           Mv.Movimentos,
           -- In the codes' order: D holds them in the order they were drawn.
           (SELECT coalesce(array_agg(D.Cod_NF), '{}') FROM D) AS Docs,
           (SELECT sum(C.Vlr_Chq::numeric) FROM Cheques C) AS ValorCheques,
           Mv.Recebido
      INTO vLin
      FROM (SELECT array_agg(ROW(M.Valor, 0, vOpes->M.Tip_Ope->>'num_cnt', vOpes->M.Tip_Ope->>'dsc_his', M.AlunoDoc,
                                 M.Nome, M.TipDoc, M.Cod_NF, 'S')::TpMovimentoCaixa) AS Movimentos,
                   coalesce(sum(M.Valor), 0) AS Recebido
              FROM M) Mv
      LEFT JOIN LATERAL (SELECT F.Grupo, F.Falha, F.Dados FROM Falhas F ORDER BY F.Grupo, F.Pos LIMIT 1) R ON true;
    IF vLin.Grupo IS NOT NULL THEN
        RAISE EXCEPTION '%', FnMensagemRecusaRecebimento(vLin.Grupo, vLin.Falha, vLin.Dados)
            USING ERRCODE = CASE WHEN vLin.Grupo = 1 AND vLin.Falha IN (1, 2, 6) THEN '40001' ELSE 'P0001' END;
    END IF;
    vDocs := vLin.Docs;
    -- Products alone (their documents and movements are written) leave nothing more.
    IF vLin.Baixas IS NOT NULL OR vLin.Movimentos IS NOT NULL THEN
        PERFORM FnGravaLiquidacao(pSglUni, pNumBCX, vCodUsu, vAgora, vPerAtu, vLin.Baixas, vLin.Movimentos);
    END IF;

    -- The settled difference as the student's credit or debit, once the instalments are written off.
    IF vAjuste <> 0 THEN
        INSERT INTO TbDebCrePer (Num_Per, Cod_Alu, Cod_Cur, Num_Niv, Dat_DebCre, Vlr_DebCre, Flg_DebCre, Dsc_Jus, Cod_Usu)
        VALUES (vNivelPer, pCodAluDebCre, vNivelCur, vNivelNiv, vAgora, abs(vAjuste), pFlgDebCre,
                CASE pFlgDebCre WHEN 'C' THEN 'TROCO LANÇADO COMO CRÉDITO NO CAIXA'
                                ELSE 'FALTA DE VALOR LANÇADA COMO DÉBITO NO CAIXA' END, vCodUsu);
    END IF;

    -- Cheques that do not exceed what the receipt booked leave no change to pay (the bulletin, locked, has no
    -- other movement since, save its products', which the drawer's check sums itself).
    IF jsonb_array_length(coalesce(pProdutos, '[]')) > 0 OR vLin.ValorCheques > vLin.Recebido THEN
        PERFORM FnExigeTrocoEmDinheiro(pSglUni, pNumBCX, vAutAntes, vLin.ValorCheques);
    END IF;
    FOREACH Cod_NF IN ARRAY vDocsPrd || vDocs LOOP
        RETURN NEXT;
    END LOOP;
END
$$;
GRANT EXECUTE ON FUNCTION dbo.SpRecebeMovCaixa(varchar, varchar, integer, jsonb, jsonb, jsonb, jsonb, varchar, integer,
                                              numeric, integer, varchar) TO "Usuarios";
