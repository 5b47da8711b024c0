-- What the cash desk's receipt and the bank return do alike when money settles instalments: the enrolments and
-- instalments locked in key order (the return locks its own in that order as it reads them), the accounts of the cash
-- operations, and what the settlement leaves: the write-offs with the carried balances they consume, what each
-- student paid in the period, the movements numbered on the bulletin's counter and the status of a
-- pre-enrolment. Internal: only the owner's booking functions call them, after their own checks, with amounts
-- they computed.
--
-- A settlement touches a few rows of large tables (a bank return some thousands), each by its key. The rows come
-- in as arrays, which have no statistics: the planner, blind to how few rows of the table each one meets, would
-- hash the whole instalment table rather than probe its key a few thousand times. So the writers read by key only
-- (sequential scans, hash and merge joins put aside for the call; the triggers they fire inherit this).

-- An instalment settled: its key and what its row takes. Cod_Bxa 1 at the desk, 3 by the bank; CodSeqRet null
-- keeps the row's.
DROP TYPE IF EXISTS dbo.TpBaixaParcela CASCADE;
CREATE TYPE dbo.TpBaixaParcela AS (
    Num_Per varchar(8), Cod_Alu integer, Cod_Cur integer, Num_Niv integer, Num_Tur integer, Pla_Pgto integer,
    Num_Par integer, Cod_Bxa integer, Vlr_Par numeric, Vlr_Mul numeric, VlrTarCob numeric, Vlr_DebCre numeric,
    Flg_DebCre char(1), Vlr_Pgt numeric, Dat_Pgt date, CodSeqRet integer);

-- A movement of a bulletin before it is numbered.
DROP TYPE IF EXISTS dbo.TpMovimentoCaixa CASCADE;
CREATE TYPE dbo.TpMovimentoCaixa AS (
    Vlr_Cre numeric, Vlr_Deb numeric, Num_Cnt varchar, Dsc_His varchar, Cod_Alu integer, Nom_Alu varchar,
    Tip_Alu varchar, Cod_NF integer, Flg_Rec varchar);

-- Locks what a booking of the instalments of pChaves (their keys are read) reads and writes, in the order every
-- writer takes it, so that two never wait on each other crosswise: in key order the enrolments, each with its
-- instalments among the keys (a plan change, a transfer, a deletion, a record close, a debit or credit entry, a
-- bank return and a refund take the enrolment before anything else: a refund reopening an earlier instalment
-- waits for the booking or is waited for, and the booking's checks, the order of payment among them, see what it
-- left), then the levels' carried balances (a debit or credit entered meanwhile is seen by the checks, never
-- consumed unseen). Gives how many of the keys exist.
CREATE FUNCTION dbo.FnTravaParcelas(pChaves dbo.TpBaixaParcela[])
RETURNS bigint
LANGUAGE plpgsql
SET search_path = dbo, public, pg_temp
AS $$
DECLARE
    vQtd bigint;
BEGIN
    -- One statement for both: the other instalments of an enrolment are guarded by its lock.
    SELECT count(*) INTO vQtd
      FROM (SELECT 1
              FROM TbMatricula Mt
              JOIN unnest(pChaves) K ON Mt.Num_Per = K.Num_Per AND Mt.Cod_Cur = K.Cod_Cur AND Mt.Num_Niv = K.Num_Niv
                                    AND Mt.Num_Tur = K.Num_Tur AND Mt.Cod_Alu = K.Cod_Alu
              JOIN TbFF F ON F.Num_Per = K.Num_Per AND F.Cod_Alu = K.Cod_Alu AND F.Cod_Cur = K.Cod_Cur
                         AND F.Num_Niv = K.Num_Niv AND F.Num_Tur = K.Num_Tur AND F.Pla_Pgto = K.Pla_Pgto
                         AND F.Num_Par = K.Num_Par
             ORDER BY Mt.Num_Per, Mt.Cod_Cur, Mt.Num_Niv, Mt.Num_Tur, Mt.Cod_Alu, F.Pla_Pgto, F.Num_Par
               FOR NO KEY UPDATE OF Mt FOR UPDATE OF F) T;
    PERFORM 1 FROM TbSaldoDebCre S
      JOIN (SELECT DISTINCT K.Num_Per, K.Cod_Alu, K.Cod_Cur, K.Num_Niv FROM unnest(pChaves) K) N
        ON S.Num_Per = N.Num_Per AND S.Cod_Alu = N.Cod_Alu AND S.Cod_Cur = N.Cod_Cur AND S.Num_Niv = N.Num_Niv
     ORDER BY S.Num_Per, S.Cod_Alu, S.Cod_Cur, S.Num_Niv
       FOR UPDATE OF S;
    RETURN vQtd;
END
$$;
REVOKE EXECUTE ON FUNCTION dbo.FnTravaParcelas(dbo.TpBaixaParcela[]) FROM PUBLIC, "Usuarios";

-- Writes what a settlement leaves, on bulletin pNumBCX of pSglUni (locked by the caller) by user pCodUsu at
-- pAgora: the instalments of pBaixas (locked by the caller) written off, a carried balance a settled instalment
-- took consuming its level's TbSaldoDebCre row, what each student paid added to his TbValorAcuPago row of period
-- pNumPerAcu (none when null); the movements of pMovs (each with an amount: the callers leave out the empty ones),
-- in their order, numbered after the bulletin's last authentication number, and its counter moved past them; then
-- a pre-enrolment among the instalments changes status as payment makes it.
CREATE FUNCTION dbo.FnGravaLiquidacao(pSglUni varchar, pNumBCX integer, pCodUsu integer, pAgora timestamp,
                                      pNumPerAcu varchar, pBaixas dbo.TpBaixaParcela[],
                                      pMovs dbo.TpMovimentoCaixa[])
RETURNS void
LANGUAGE plpgsql
SET search_path = dbo, public, pg_temp
SET enable_seqscan = off
SET enable_hashjoin = off
SET enable_mergejoin = off
AS $$
DECLARE
    vPreMatriculas dbo.TpBaixaParcela[];
    vLin record;
BEGIN
    WITH B AS (SELECT * FROM unnest(pBaixas)),
    Baixas AS (
        UPDATE TbFF F
           SET Cod_Bxa = B.Cod_Bxa, Vlr_Par = B.Vlr_Par, Vlr_Mul = B.Vlr_Mul, VlrTarCob = B.VlrTarCob,
               Vlr_DebCre = B.Vlr_DebCre, Flg_DebCre = B.Flg_DebCre, Vlr_Pgt = B.Vlr_Pgt, Dat_Pgt = B.Dat_Pgt,
               Dat_HorPgt = pAgora, CodSeqRet = coalesce(B.CodSeqRet, F.CodSeqRet), Num_BCX = pNumBCX,
               Cod_Usu = pCodUsu, Num_Alt = coalesce(F.Num_Alt, 0) + 1
          FROM B
         WHERE F.Num_Per = B.Num_Per AND F.Cod_Alu = B.Cod_Alu AND F.Cod_Cur = B.Cod_Cur AND F.Num_Niv = B.Num_Niv
           AND F.Num_Tur = B.Num_Tur AND F.Pla_Pgto = B.Pla_Pgto AND F.Num_Par = B.Num_Par),
    Saldos AS (
        DELETE FROM TbSaldoDebCre S USING B
         WHERE coalesce(B.Vlr_DebCre, 0) <> 0 AND S.Num_Per = B.Num_Per AND S.Cod_Alu = B.Cod_Alu
           AND S.Cod_Cur = B.Cod_Cur AND S.Num_Niv = B.Num_Niv),
    Acumulado AS (
        INSERT INTO TbValorAcuPago AS V (Num_Per, Cod_Alu, Cod_Usu, Vlr_Acu)
        SELECT pNumPerAcu, B.Cod_Alu, pCodUsu, sum(B.Vlr_Pgt) FROM B
         WHERE pNumPerAcu IS NOT NULL GROUP BY B.Cod_Alu ORDER BY B.Cod_Alu
        ON CONFLICT (Num_Per, Cod_Alu) DO UPDATE SET Vlr_Acu = V.Vlr_Acu + EXCLUDED.Vlr_Acu, Cod_Usu = EXCLUDED.Cod_Usu),
    Contador AS (
        UPDATE TbBCX X SET Num_AutUlt = X.Num_AutUlt + cardinality(pMovs)
         WHERE X.Sgl_Uni = pSglUni AND X.Num_BCX = pNumBCX AND cardinality(pMovs) > 0
        RETURNING X.Num_AutUlt - cardinality(pMovs) AS Base),
    -- Written in their numbers' order, as M gives them.
    Movimentos AS (
        INSERT INTO TbMovBcx (Sgl_Uni, Num_BCX, Num_Aut, Vlr_Cre, Vlr_Deb, Num_Cnt, Dsc_His, Cod_Alu, Nom_Alu,
                              Tip_Alu, Cod_NF, Flg_Rec)
        SELECT pSglUni, pNumBCX, C.Base + M.k, coalesce(M.Vlr_Cre, 0), coalesce(M.Vlr_Deb, 0), M.Num_Cnt, M.Dsc_His,
               M.Cod_Alu, left(M.Nom_Alu, 50), M.Tip_Alu, M.Cod_NF, M.Flg_Rec
          FROM unnest(pMovs) WITH ORDINALITY AS M(Vlr_Cre, Vlr_Deb, Num_Cnt, Dsc_His, Cod_Alu, Nom_Alu, Tip_Alu,
                                                  Cod_NF, Flg_Rec, k), Contador C)
    -- The pre-enrolments among them, read before the write-offs (their status is the enrolment's).
    SELECT array_agg(ROW(B.*)::dbo.TpBaixaParcela) INTO vPreMatriculas
      FROM B
     -- Each enrolment read by its key (as a join, the rare "PM" could be sought through the whole table).
     WHERE (SELECT Mt.Flg_Mat FROM TbMatricula Mt
             WHERE Mt.Num_Per = B.Num_Per AND Mt.Cod_Cur = B.Cod_Cur AND Mt.Num_Niv = B.Num_Niv
               AND Mt.Num_Tur = B.Num_Tur AND Mt.Cod_Alu = B.Cod_Alu) = 'PM';

    -- Once the write-offs are in, which the status reads.
    IF vPreMatriculas IS NOT NULL THEN
        FOR vLin IN SELECT DISTINCT B.Num_Per, B.Cod_Cur, B.Num_Niv, B.Num_Tur, B.Cod_Alu FROM unnest(vPreMatriculas) B
                     ORDER BY 1, 2, 3, 4, 5 LOOP
            PERFORM SpStatusAposPagamento(vLin.Num_Per, vLin.Cod_Cur, vLin.Num_Niv, vLin.Num_Tur, vLin.Cod_Alu);
        END LOOP;
    END IF;
END
$$;
REVOKE EXECUTE ON FUNCTION dbo.FnGravaLiquidacao(varchar, integer, integer, timestamp, varchar, dbo.TpBaixaParcela[],
                                                 dbo.TpMovimentoCaixa[]) FROM PUBLIC, "Usuarios";

-- The account each cash operation of pTipos books on, on the debit side where pDebitos says so (null: the
-- credit side): the operation's own when it is the head office's (Flg_Mtz "S"), else the branch's accounting
-- code, a point and the account; with its history and fiscal code. Falha tells why an operation cannot be
-- booked: 1 not registered, 2 no account on that side, 3 no accounting code of the branch. One row per type,
-- in the order given. Plain SQL, so it is inlined into the caller's statement.
CREATE OR REPLACE FUNCTION dbo.FnContasOperacoes(pSglUni varchar, pTipos varchar[], pDebitos boolean[])
RETURNS TABLE (Ord bigint, Tip_Ope varchar, Num_Cnt varchar, Dsc_His varchar, Cod_CFO varchar, Falha integer)
LANGUAGE sql STABLE
AS $$
    SELECT T.n, T.Tip_Ope,
           CASE WHEN C.Conta IS NULL THEN NULL
                WHEN coalesce(O.Flg_Mtz, 'S') = 'S' THEN C.Conta
                WHEN NULLIF(btrim(U.Cod_Cnt), '') IS NOT NULL THEN btrim(U.Cod_Cnt) || '.' || C.Conta END::varchar,
           O.Dsc_His::varchar, O.Cod_CFO::varchar,
           CASE WHEN O.Tip_Ope IS NULL THEN 1 WHEN C.Conta IS NULL THEN 2
                WHEN coalesce(O.Flg_Mtz, 'S') <> 'S' AND NULLIF(btrim(U.Cod_Cnt), '') IS NULL THEN 3 ELSE 0 END
      FROM unnest(pTipos) WITH ORDINALITY AS T(Tip_Ope, n)
      LEFT JOIN LATERAL (SELECT O.Tip_Ope, O.Flg_Mtz, O.Num_CntDeb, O.Num_CntCre, O.Dsc_His, O.Cod_CFO
                           FROM dbo.TbOpeCaixa O WHERE O.Tip_Ope = T.Tip_Ope ORDER BY O.Cod_Ope LIMIT 1) O
             ON true
     CROSS JOIN LATERAL (SELECT NULLIF(btrim(CASE WHEN coalesce(pDebitos[T.n], false) THEN O.Num_CntDeb
                                                  ELSE O.Num_CntCre END), '') AS Conta) C
      LEFT JOIN dbo.TbUnidades U ON U.Sgl_Uni = pSglUni
$$;
REVOKE EXECUTE ON FUNCTION dbo.FnContasOperacoes(varchar, varchar[], boolean[]) FROM PUBLIC, "Usuarios";

-- The account a cash operation books on the given side, as FnContasOperacoes gives it; no row when it cannot
-- be booked.
CREATE OR REPLACE FUNCTION dbo.FnContaOpeCaixa(pTipOpe varchar, pSglUni varchar, pDebito boolean)
RETURNS TABLE (Num_Cnt varchar, Dsc_His varchar)
LANGUAGE sql STABLE
SET search_path = dbo, public, pg_temp
AS $$
    SELECT C.Num_Cnt, C.Dsc_His FROM FnContasOperacoes(pSglUni, ARRAY[pTipOpe], ARRAY[pDebito]) C WHERE C.Falha = 0
$$;
REVOKE EXECUTE ON FUNCTION dbo.FnContaOpeCaixa(varchar, varchar, boolean) FROM PUBLIC, "Usuarios";
