-- Contact results of the follow-up controls: one row per enrolment and control, written only here, with the
-- connected user and the server's date.

REVOKE INSERT, UPDATE, DELETE ON dbo.TbRstControles FROM "Usuarios";

-- The right of the control screen that records a contact of the code given; null for an unknown code.
CREATE OR REPLACE FUNCTION dbo.FnDireitoControle(pTipCtr varchar)
RETURNS varchar
LANGUAGE sql IMMUTABLE
AS $$
    SELECT CASE pTipCtr WHEN 'CPV' THEN 'MitCPV' WHEN 'CGR' THEN 'MitCGR' WHEN 'CAD' THEN 'MitCADAluDev'
                        WHEN 'CAA' THEN 'MitCAA' WHEN 'CLV' THEN 'MitCLV' END
$$;

-- Refuses the caller without the control's right and an enrolment that is not of the own branch.
CREATE OR REPLACE FUNCTION dbo.ExigeMatriculaControle(pTipCtr varchar, pNumPer varchar, pCodCur integer,
                                                      pNumNiv integer, pNumTur integer, pCodAlu integer)
RETURNS void
LANGUAGE plpgsql STABLE
SET search_path = dbo, public, pg_temp
AS $$
BEGIN
    IF FnDireitoControle(pTipCtr) IS NULL THEN
        RAISE EXCEPTION 'Controle desconhecido: %.', pTipCtr USING ERRCODE = 'invalid_parameter_value';
    END IF;
    IF EhLoginDoSistema(session_user::varchar) THEN
        PERFORM ExigeDireito(FnDireitoControle(pTipCtr), 'Usuário sem permissão para este controle.');
    END IF;
    IF NOT EXISTS (SELECT 1 FROM TbMatricula M
                    WHERE M.Num_Per = pNumPer AND M.Cod_Cur = pCodCur AND M.Num_Niv = pNumNiv
                      AND M.Num_Tur = pNumTur AND M.Cod_Alu = pCodAlu AND btrim(M.Sgl_Uni) = FnFilialPropria()) THEN
        RAISE EXCEPTION 'Matrícula não encontrada nesta filial.' USING ERRCODE = 'no_data_found';
    END IF;
END
$$;

-- Records the result of a contact: the row of the enrolment and control is created or replaced, with the
-- connected user's code and today's date on the server.
DROP FUNCTION IF EXISTS dbo.SpGravaRstControle(varchar, varchar, integer, integer, integer, integer, text);
CREATE FUNCTION dbo.SpGravaRstControle(TipCtr varchar, NumPer varchar, CodCur integer, NumNiv integer,
                                       NumTur integer, CodAlu integer, RstCon text)
RETURNS void
LANGUAGE plpgsql SECURITY DEFINER
SET search_path = dbo, public, pg_temp
AS $$
DECLARE
    vCodUsu integer := ExigeUsuarioAtivo();
BEGIN
    PERFORM ExigeMatriculaControle(TipCtr, NumPer, CodCur, NumNiv, NumTur, CodAlu);
    INSERT INTO TbRstControles AS R (Tip_Ctr, Num_Per, Cod_Cur, Num_Niv, Num_Tur, Cod_Alu, Cod_Usu, Rst_Con, Dat_Con)
    VALUES (TipCtr, NumPer, CodCur, NumNiv, NumTur, CodAlu, vCodUsu, RstCon, current_date)
    ON CONFLICT (Num_Per, Cod_Cur, Num_Niv, Num_Tur, Cod_Alu, Tip_Ctr)
    DO UPDATE SET Rst_Con = EXCLUDED.Rst_Con, Dat_Con = EXCLUDED.Dat_Con, Cod_Usu = EXCLUDED.Cod_Usu;
END
$$;

-- Removes every contact result of an enrolment (a pre-enrolment undone); the pre-enrolment control's right.
DROP FUNCTION IF EXISTS dbo.SpCancRstControles(varchar, integer, integer, integer, integer);
CREATE FUNCTION dbo.SpCancRstControles(NumPer varchar, CodCur integer, NumNiv integer, NumTur integer,
                                       CodAlu integer)
RETURNS integer
LANGUAGE plpgsql SECURITY DEFINER
SET search_path = dbo, public, pg_temp
AS $$
DECLARE
    vLinhas integer;
BEGIN
    PERFORM ExigeUsuarioAtivo();
    PERFORM ExigeMatriculaControle('CPV', NumPer, CodCur, NumNiv, NumTur, CodAlu);
    DELETE FROM TbRstControles R
     WHERE R.Num_Per = NumPer AND R.Cod_Cur = CodCur AND R.Num_Niv = NumNiv AND R.Num_Tur = NumTur
       AND R.Cod_Alu = CodAlu;
    GET DIAGNOSTICS vLinhas = ROW_COUNT;
    RETURN vLinhas;
END
$$;
