-- The school history (HE) writes a student's TbMatricula rows as history. Its lock and close marks and the rows it
-- creates go through SpGravaHE; the other columns of the row and the marks are written by the screen in the same
-- transaction.

-- Whether the connected user may work on school histories: the screens that open HE grant it.
CREATE OR REPLACE FUNCTION dbo.FnTemDireitoHE()
RETURNS boolean
LANGUAGE sql STABLE
AS $$
    SELECT dbo.TemUmDosDireitos('{MitOpeFCA, MitMatPreMat, MitTROU, MitMT}')
$$;

-- Creates the history row when the key is new (Via_HE 'S', "MT"/"MP" and "CR"/empty as given, "MP" and empty when
-- not given), or writes the marks of an existing row only where they are given: pFlgMat "MT"/"MP" and pFlgFec
-- "CR"/'' when the screen's box was changed, null to keep what is stored (a past "MD" or "TR" row keeps its
-- situation, its "TROU"/"MT" close mark and the class's places). Refused: rows of the current or a later period
-- of a regular course, the course line's real enrolments, and a situation change on a class of the own branch.
DROP FUNCTION IF EXISTS dbo.SpGravaHE(varchar, integer, integer, integer, integer, varchar, varchar);
CREATE FUNCTION dbo.SpGravaHE(pNumPer varchar, pCodCur integer, pNumNiv integer, pNumTur integer, pCodAlu integer,
                              pFlgMat varchar, pFlgFec varchar)
RETURNS void
LANGUAGE plpgsql SECURITY DEFINER
SET search_path = dbo, public, pg_temp
AS $$
DECLARE
    vTipCur varchar;
    vLinha TbMatricula%ROWTYPE;
    vPerAtu varchar;
BEGIN
    PERFORM ExigeUsuarioAtivo();
    IF EhLoginDoSistema(session_user::varchar) AND NOT FnTemDireitoHE() THEN
        RAISE EXCEPTION 'Usuário sem direito de alterar o histórico escolar.' USING ERRCODE = 'insufficient_privilege';
    END IF;
    IF pNumPer IS NULL OR pNumPer !~ '^[0-9]{4}/[0-9]$' THEN
        RAISE EXCEPTION 'Período inválido no histórico escolar: %.', pNumPer;
    END IF;
    IF pFlgMat IS NOT NULL AND pFlgMat NOT IN ('MT', 'MP') OR pFlgFec IS NOT NULL AND pFlgFec NOT IN ('CR', '') THEN
        RAISE EXCEPTION 'Situação de histórico inválida.';
    END IF;
    SELECT C.Tip_Cur INTO vTipCur FROM TbCursos C WHERE C.Cod_Cur = pCodCur;
    IF NOT FOUND THEN
        RAISE EXCEPTION 'Curso não cadastrado.';
    END IF;
    SELECT btrim(P.Num_PerAtu) INTO vPerAtu FROM TbParametros P LIMIT 1;
    IF coalesce(vTipCur, 'R') <> 'F' AND pNumPer >= vPerAtu THEN
        RAISE EXCEPTION 'Matrícula do período atual ou posterior não pode ser alterada no histórico escolar.';
    END IF;
    SELECT * INTO vLinha FROM TbMatricula M
     WHERE M.Num_Per = pNumPer AND M.Cod_Cur = pCodCur AND M.Num_Niv = pNumNiv AND M.Num_Tur = pNumTur
       AND M.Cod_Alu = pCodAlu
       FOR UPDATE;
    IF NOT FOUND THEN
        INSERT INTO TbMatricula (Num_Per, Cod_Cur, Num_Niv, Num_Tur, Cod_Alu, Flg_Mat, Flg_Fec, Via_HE)
        VALUES (pNumPer, pCodCur, pNumNiv, pNumTur, pCodAlu, coalesce(pFlgMat, 'MP'), coalesce(pFlgFec, ''), 'S');
        RETURN;
    END IF;
    IF vTipCur = 'F' AND coalesce(vLinha.Via_HE, 'N') = 'N' THEN
        RAISE EXCEPTION 'Matrícula da linha de curso não pode ser alterada no histórico escolar.';
    END IF;
    IF pFlgMat IS DISTINCT FROM btrim(vLinha.Flg_Mat) AND pFlgMat IS NOT NULL
       AND btrim(coalesce(vLinha.Sgl_Uni, '')) = FnFilialPropria()
       AND EXISTS (SELECT 1 FROM TbTurmas T
                    WHERE T.Num_Per = pNumPer AND T.Cod_Cur = pCodCur AND T.Num_Niv = pNumNiv AND T.Num_Tur = pNumTur) THEN
        RAISE EXCEPTION 'A situação da matrícula em turma desta filial não pode ser alterada no histórico escolar.';
    END IF;
    UPDATE TbMatricula M
       SET Flg_Mat = coalesce(pFlgMat, M.Flg_Mat), Flg_Fec = coalesce(pFlgFec, M.Flg_Fec)
     WHERE M.Num_Per = pNumPer AND M.Cod_Cur = pCodCur AND M.Num_Niv = pNumNiv AND M.Num_Tur = pNumTur
       AND M.Cod_Alu = pCodAlu
       AND (M.Flg_Mat IS DISTINCT FROM coalesce(pFlgMat, M.Flg_Mat) OR M.Flg_Fec IS DISTINCT FROM coalesce(pFlgFec, M.Flg_Fec));
END
$$;
