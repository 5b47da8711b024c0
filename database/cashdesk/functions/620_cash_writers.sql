-- Cash bulletins, consolidated cashes and cash movements are written only by the functions below: program
-- users read the three tables, and every writer checks the connected user on the server.
REVOKE INSERT, UPDATE, DELETE, TRUNCATE ON dbo.TbBCX, dbo.TbCCF, dbo.TbMovBcx FROM "Usuarios";

-- The code of the connected program user: an active TbUsuarios row named as the login.
CREATE OR REPLACE FUNCTION dbo.FnUsuarioCaixa()
RETURNS integer
LANGUAGE plpgsql STABLE
SET search_path = dbo, public, pg_temp
AS $$
DECLARE
    vCodUsu integer := ExigeUsuarioAtivo();
BEGIN
    IF vCodUsu IS NULL THEN
        RAISE EXCEPTION 'Usuário sem permissão para operar o caixa.' USING ERRCODE = 'insufficient_privilege';
    END IF;
    RETURN vCodUsu;
END
$$;

-- The cash books written are the own branch's: the branch of this database's parameter row.
CREATE OR REPLACE FUNCTION dbo.ExigeFilialPropria(pSglUni varchar)
RETURNS void
LANGUAGE plpgsql STABLE
SET search_path = dbo, public, pg_temp
AS $$
BEGIN
    IF btrim(pSglUni) IS DISTINCT FROM FnFilialPropria() THEN
        RAISE EXCEPTION 'O caixa da filial % não pode ser operado nesta filial.', pSglUni
            USING ERRCODE = 'insufficient_privilege';
    END IF;
END
$$;

-- Locks the caller's own open bulletin until commit and gives its last authentication number; refuses an
-- unknown, closed or another user's bulletin.
CREATE OR REPLACE FUNCTION dbo.FnTravaBcxDoUsuario(pSglUni varchar, pNumBCX integer, pCodUsu integer)
RETURNS integer
LANGUAGE plpgsql
SET search_path = dbo, public, pg_temp
AS $$
DECLARE
    b record;
BEGIN
    SELECT Cod_Usu, Flg_Sta, Num_AutUlt INTO b FROM TbBCX
     WHERE Sgl_Uni = pSglUni AND Num_BCX = pNumBCX FOR UPDATE;
    IF NOT FOUND THEN
        RAISE EXCEPTION 'O BCX % não existe nesta filial.', coalesce(pNumBCX::text, '(nenhum)');
    END IF;
    IF b.Flg_Sta IS DISTINCT FROM 'A' THEN
        RAISE EXCEPTION 'Atenção ! Este BCX já foi fechado.';
    END IF;
    IF b.Cod_Usu IS DISTINCT FROM pCodUsu THEN
        RAISE EXCEPTION 'Este BCX não pertence ao usuário conectado.' USING ERRCODE = 'insufficient_privilege';
    END IF;
    RETURN b.Num_AutUlt;
END
$$;
REVOKE EXECUTE ON FUNCTION dbo.FnTravaBcxDoUsuario(varchar, integer, integer) FROM PUBLIC, "Usuarios";

-- The next authentication number of the caller's own open bulletin. The bulletin row stays locked until the
-- caller commits, so the numbers of one bulletin are unique and its writers take turns (which keeps the
-- balance check exact).
CREATE OR REPLACE FUNCTION dbo.SpCalculaAutenticacao(pSglUni varchar, pNumBCX integer, OUT NumAut integer)
LANGUAGE plpgsql SECURITY DEFINER
SET search_path = dbo, public, pg_temp
AS $$
BEGIN
    PERFORM FnTravaBcxDoUsuario(pSglUni, pNumBCX, FnUsuarioCaixa());
    UPDATE TbBCX SET Num_AutUlt = Num_AutUlt + 1
     WHERE Sgl_Uni = pSglUni AND Num_BCX = pNumBCX
    RETURNING Num_AutUlt INTO NumAut;
END
$$;

-- One cash movement, with the parameters of the movement inserts of the cash screens in their order. Only the
-- caller's own open bulletin, and only a number drawn for it, are accepted.
DROP FUNCTION IF EXISTS dbo.SpInsMovBcx(varchar, integer, integer, varchar, integer, varchar, integer, numeric,
                                       numeric, text, varchar, varchar, integer, varchar, timestamp);
CREATE FUNCTION dbo.SpInsMovBcx(pSglUni varchar, pNumBCX integer, pNumAut integer, pTipAlu varchar,
                                pCodNF integer, pNomAlu varchar, pCodAlu integer, pVlrDeb numeric,
                                pVlrCre numeric, pDscHis text, pNumCnt varchar, pNomEmp varchar,
                                pNumNF integer, pFlgRec varchar, pDatDep timestamp)
RETURNS void
LANGUAGE plpgsql SECURITY DEFINER
SET search_path = dbo, public, pg_temp
AS $$
DECLARE
    vAutUlt integer := FnTravaBcxDoUsuario(pSglUni, pNumBCX, FnUsuarioCaixa());
BEGIN
    PERFORM ExigeValoresFinitos('Valor do lançamento inválido.', pVlrDeb, pVlrCre);
    IF pNumAut IS NULL OR pNumAut < 1 OR pNumAut > vAutUlt THEN
        RAISE EXCEPTION 'Número de autenticação inválido para o BCX %.', pNumBCX;
    END IF;
    INSERT INTO TbMovBcx (Sgl_Uni, Num_BCX, Num_Aut, Vlr_Cre, Vlr_Deb, Num_Cnt, Dsc_His, Cod_Alu, Nom_Alu,
                          Tip_Alu, Cod_NF, Num_NF, Flg_Rec, Nom_Emp, Dat_Dep)
    VALUES (pSglUni, pNumBCX, pNumAut, pVlrCre, pVlrDeb, pNumCnt, pDscHis, pCodAlu, pNomAlu,
            pTipAlu, pCodNF, pNumNF, pFlgRec, pNomEmp, pDatDep);
END
$$;

-- Both openings below are the cash desk's: whoever reaches its opening screen (from the menu or from an
-- enrolment) needs the cash desk's right, as every booking in the bulletin does.

-- The branch's consolidated cash for a new bulletin: today's, or, when today's is closed, the day after the
-- branch's latest closed one. Under a per-branch lock an open one of that date is returned, so two
-- workstations share it; an own-group branch never holds more than three open ones.
CREATE OR REPLACE FUNCTION dbo.SpNovoCCF(pSglUni varchar, OUT Num_CCF integer)
LANGUAGE plpgsql SECURITY DEFINER
SET search_path = dbo, public, pg_temp
AS $$
DECLARE
    vData date := current_date;
BEGIN
    PERFORM FnUsuarioCaixa();
    PERFORM ExigeDireito('MitOpeCxa', 'Usuário sem permissão para operar o caixa.');
    PERFORM ExigeFilialPropria(pSglUni);
    PERFORM pg_advisory_xact_lock(hashtext('TbCCF'), hashtext(pSglUni));
    IF EXISTS (SELECT 1 FROM TbCCF C WHERE C.Sgl_Uni = pSglUni AND C.Dat_CCF = vData AND C.Flg_Sta = 'F') THEN
        SELECT max(C.Dat_CCF)::date + 1 INTO vData FROM TbCCF C WHERE C.Sgl_Uni = pSglUni AND C.Flg_Sta = 'F';
    END IF;
    SELECT C.Num_CCF INTO Num_CCF FROM TbCCF C
     WHERE C.Sgl_Uni = pSglUni AND C.Dat_CCF = vData AND C.Flg_Sta = 'A';
    IF Num_CCF IS NOT NULL THEN
        RETURN;
    END IF;
    IF (SELECT count(*) FROM TbCCF C WHERE C.Sgl_Uni = pSglUni AND C.Flg_Sta = 'A') > 2
       AND EXISTS (SELECT 1 FROM TbParametros P WHERE P.Sgl_Uni = pSglUni AND P.Flg_GruFran = 'G') THEN
        RAISE EXCEPTION 'Não é possível ter mais de 3(três) CCFs abertos.';
    END IF;
    Num_CCF := FnProximaSequencia('NUM_CCF');
    INSERT INTO TbCCF (Sgl_Uni, Num_CCF, Dat_CCF, Flg_Sta, Dat_Cri, Vlr_Sld, Vlr_SldAnt)
    VALUES (pSglUni, Num_CCF, vData, 'A', LOCALTIMESTAMP(0), 0, 0);
END
$$;

-- Opens the caller's bulletin in a consolidated cash (pBcxGrupo -1), or adds to the caller's open bulletin
-- pBcxGrupo, the balances of the marked closed bulletins ("12|15|"). The marked rows are locked and set
-- incorporated, so a balance is carried only once; every refusal raises.
CREATE OR REPLACE FUNCTION dbo.SpIncBCX(pSglUni varchar, pQtdBCX integer, pStrBCX varchar, pBcxGrupo integer,
                                        pNum_CCF integer, pCod_Usu integer, pDatBCX timestamp,
                                        OUT NovoBcx integer)
LANGUAGE plpgsql SECURITY DEFINER
SET search_path = dbo, public, pg_temp
AS $$
DECLARE
    vCodUsu integer := FnUsuarioCaixa();
    vMarcados integer[];
    vSoma numeric := 0;
    vDatCCF timestamp;
    b record;
BEGIN
    PERFORM ExigeDireito('MitOpeCxa', 'Usuário sem permissão para operar o caixa.');
    PERFORM ExigeFilialPropria(pSglUni);
    IF pCod_Usu IS DISTINCT FROM vCodUsu THEN
        RAISE EXCEPTION 'O BCX só pode ser aberto pelo próprio usuário.' USING ERRCODE = 'insufficient_privilege';
    END IF;
    IF NOT EXISTS (SELECT 1 FROM TbUsuarios U JOIN TbPlaConta P ON P.Num_Cnt = U.Num_Cnt AND P.Sgl_Uni = pSglUni
                    WHERE U.Cod_Usu = vCodUsu) THEN
        RAISE EXCEPTION 'ATENÇÃO! Para abrir um caixa, o usuário necessita ter uma conta de adiantamento de salário associada a ele.';
    END IF;
    IF coalesce(btrim(pStrBCX), '') !~ '^([0-9]{1,9}\|)*([0-9]{1,9})?$' THEN
        RAISE EXCEPTION 'Lista de BCX inválida.';
    END IF;
    vMarcados := coalesce(string_to_array(rtrim(btrim(pStrBCX), '|'), '|')::integer[], '{}');
    IF cardinality(vMarcados) <> coalesce(pQtdBCX, 0)
       OR cardinality(vMarcados) <> (SELECT count(DISTINCT m) FROM unnest(vMarcados) m) THEN
        RAISE EXCEPTION 'Lista de BCX inválida.';
    END IF;
    FOR b IN SELECT X.Num_BCX, X.Flg_Sta, X.Flg_Icp, X.Vlr_SldTot FROM TbBCX X
              WHERE X.Sgl_Uni = pSglUni AND X.Num_BCX = ANY (vMarcados) ORDER BY X.Num_BCX FOR UPDATE LOOP
        IF b.Flg_Sta IS DISTINCT FROM 'F' THEN
            RAISE EXCEPTION 'O saldo do BCX % não pode ser incorporado, pois o BCX está aberto.', b.Num_BCX;
        END IF;
        IF b.Flg_Icp IS DISTINCT FROM 'N' THEN
            RAISE EXCEPTION 'O saldo do BCX % já foi incorporado a outro BCX.', b.Num_BCX;
        END IF;
        vSoma := vSoma + coalesce(b.Vlr_SldTot, 0);
    END LOOP;
    IF (SELECT count(*) FROM TbBCX X WHERE X.Sgl_Uni = pSglUni AND X.Num_BCX = ANY (vMarcados))
       <> cardinality(vMarcados) THEN
        RAISE EXCEPTION 'BCX marcado para incorporação não encontrado.';
    END IF;
    UPDATE TbBCX X SET Flg_Icp = 'S' WHERE X.Sgl_Uni = pSglUni AND X.Num_BCX = ANY (vMarcados);

    IF coalesce(pBcxGrupo, -1) = -1 THEN
        -- One opening at a time per operator, so two workstations never both open a bulletin for him.
        PERFORM pg_advisory_xact_lock(hashtext('TbBCX'), vCodUsu);
        IF EXISTS (SELECT 1 FROM TbBCX X WHERE X.Sgl_Uni = pSglUni AND X.Cod_Usu = vCodUsu AND X.Flg_Sta = 'A') THEN
            RAISE EXCEPTION 'O usuário já possui um BCX aberto.';
        END IF;
        -- The CCF row is held shared until commit: its close waits for this opening, or refuses it after. The
        -- bulletin is of the CCF's day, whatever day the workstation sends.
        SELECT C.Dat_CCF INTO vDatCCF FROM TbCCF C
         WHERE C.Sgl_Uni = pSglUni AND C.Num_CCF = pNum_CCF AND C.Flg_Sta = 'A' FOR SHARE;
        IF NOT FOUND THEN
            RAISE EXCEPTION 'O CCF % não está aberto.', pNum_CCF;
        END IF;
        NovoBcx := FnProximaSequencia('NUM_BCX');
        INSERT INTO TbBCX (Sgl_Uni, Num_BCX, Num_CCF, Dat_BCX, Cod_Usu, Flg_Sta, Flg_Icp, Vlr_SldIni,
                           Vlr_SldDin, Vlr_SldChqDep, Vlr_SldChqDev, Vlr_SldTot)
        VALUES (pSglUni, NovoBcx, pNum_CCF, date_trunc('day', vDatCCF), vCodUsu, 'A', 'N', vSoma, 0, 0, 0, 0);
    ELSE
        PERFORM FnTravaBcxDoUsuario(pSglUni, pBcxGrupo, vCodUsu);
        UPDATE TbBCX X SET Vlr_SldIni = coalesce(X.Vlr_SldIni, 0) + vSoma
         WHERE X.Sgl_Uni = pSglUni AND X.Num_BCX = pBcxGrupo;
        NovoBcx := pBcxGrupo;
    END IF;
END
$$;

-- The cash in a bulletin's drawer: its book's balance less the cheques it holds (to deposit, and returned).
CREATE OR REPLACE FUNCTION dbo.FnDinheiroBCX(pSglUni varchar, pNumBCX integer)
RETURNS numeric
LANGUAGE sql STABLE
SET search_path = dbo, public, pg_temp
AS $$
    SELECT coalesce(B.Vlr_SldIni, 0)
           + (SELECT coalesce(sum(coalesce(M.Vlr_Cre, 0) - coalesce(M.Vlr_Deb, 0)), 0) FROM TbMovBcx M
               WHERE M.Sgl_Uni = pSglUni AND M.Num_BCX = pNumBCX)
           - (SELECT coalesce(sum(C.Vlr_Chq), 0) FROM TbCheques C
               WHERE C.Sgl_Uni = pSglUni AND C.Num_BCX = pNumBCX AND (C.Flg_Tip = 'D' OR C.Flg_Sta = 'A'))
      FROM TbBCX B WHERE B.Sgl_Uni = pSglUni AND B.Num_BCX = pNumBCX
$$;
REVOKE EXECUTE ON FUNCTION dbo.FnDinheiroBCX(varchar, integer) FROM PUBLIC, "Usuarios";

-- Money paid out of the caller's locked bulletin in cash is bounded by its drawer's cash: the cheques it holds,
-- pre-dated ones included, pay nothing, and the close takes the pre-dated ones out of the book, which must then
-- still have its balance.
CREATE OR REPLACE FUNCTION dbo.FnExigeDinheiroParaPagar(pSglUni varchar, pNumBCX integer, pValor numeric)
RETURNS void
LANGUAGE plpgsql
SET search_path = dbo, public, pg_temp
AS $$
DECLARE
    vDinheiro numeric := FnDinheiroBCX(pSglUni, pNumBCX);
BEGIN
    IF vDinheiro IS NULL OR vDinheiro = 'NaN' OR pValor = 'NaN' OR vDinheiro < pValor THEN
        RAISE EXCEPTION 'O caixa não tem % em dinheiro para pagar (há %; cheques, pré-datados inclusive, não pagam). '
                        'Operação não efetuada.', FnTextoValor(pValor),
                        FnTextoValor(CASE WHEN vDinheiro > 0 AND vDinheiro <> 'NaN' THEN vDinheiro ELSE 0 END);
    END IF;
END
$$;
REVOKE EXECUTE ON FUNCTION dbo.FnExigeDinheiroParaPagar(varchar, integer, numeric) FROM PUBLIC, "Usuarios";

-- Cheques of pCheques entered the caller's locked bulletin after its authentication pAutAntes: what they exceed
-- the movements booked since is change, paid from the drawer's cash, which must then still hold it. Checked
-- only when the cheques exceed what was taken, so a receipt paid exactly never sums the bulletin.
CREATE OR REPLACE FUNCTION dbo.FnExigeTrocoEmDinheiro(pSglUni varchar, pNumBCX integer, pAutAntes integer,
                                                      pCheques numeric)
RETURNS void
LANGUAGE plpgsql
SET search_path = dbo, public, pg_temp
AS $$
DECLARE
    vTroco numeric;
    vDinheiro numeric;
BEGIN
    IF pCheques = 'NaN' THEN
        RAISE EXCEPTION 'Valor de cheque inválido.';
    END IF;
    IF coalesce(pCheques, 0) <= 0 THEN
        RETURN;
    END IF;
    vTroco := pCheques - (SELECT coalesce(sum(coalesce(M.Vlr_Cre, 0) - coalesce(M.Vlr_Deb, 0)), 0) FROM TbMovBcx M
                           WHERE M.Sgl_Uni = pSglUni AND M.Num_BCX = pNumBCX AND M.Num_Aut > coalesce(pAutAntes, 0));
    IF vTroco <= 0 THEN
        RETURN;
    END IF;
    vDinheiro := FnDinheiroBCX(pSglUni, pNumBCX);
    IF vDinheiro IS NULL OR vDinheiro = 'NaN' OR vDinheiro < 0 THEN
        RAISE EXCEPTION 'Os cheques excedem o valor recebido em %, troco que o caixa não tem em dinheiro (há %). '
                        'Operação não efetuada.', FnTextoValor(vTroco), FnTextoValor(greatest(vDinheiro + vTroco, 0));
    END IF;
END
$$;
REVOKE EXECUTE ON FUNCTION dbo.FnExigeTrocoEmDinheiro(varchar, integer, integer, numeric) FROM PUBLIC, "Usuarios";
