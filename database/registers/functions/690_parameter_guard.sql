-- The branch's parameter row is written by the screens that keep it, each for its own columns, and by the server's
-- functions (as the owner). A program user changes a column only when his group holds the right of a screen that
-- keeps it; the initial register keeps them all. Without this the row's money rules (the bank fee, the fine, the
-- book margins, the partial scholarship) would be anyone's to change.
CREATE OR REPLACE FUNCTION dbo.FnDireitosParametro(pColuna text)
RETURNS text[]
LANGUAGE sql IMMUTABLE
AS $$
SELECT CASE
       WHEN pColuna IN ('msg_ecf', 'flg_impnomecf', 'cod_icmsecf', 'alq_iss', 'cod_issecf')
            THEN ARRAY['MitCadIni', 'MitOpeNF']
       WHEN pColuna IN ('cst_frt', 'luc', 'num_parvndprz', 'acr_vndprz', 'des_cjt')
            THEN ARRAY['MitCadIni', 'MitPrcLiv']
       WHEN pColuna IN ('flg_bolpar', 'flg_despar', 'des_par') THEN ARRAY['MitCadIni', 'MitBolPar']
       WHEN pColuna = 'vrs_winimpctf' THEN ARRAY['MitCadIni', 'MitDip']
       WHEN pColuna IN ('smsgcne1', 'smsgcne2') THEN ARRAY['MitCadIni', 'MitEmiCarne']
       WHEN pColuna IN ('dmhahorini', 'dmhahorfim', 'dtdehorini', 'dtdehorfim', 'dntehorini', 'dntehorfim',
                        'dmhahorinisab', 'dmhahorfimsab', 'dtdehorinisab', 'dtdehorfimsab', 'dntehorinisab',
                        'dntehorfimsab', 'ddrcses')
            THEN ARRAY['MitCadIni', 'MitQuenor']
       ELSE ARRAY['MitCadIni'] END
$$;

CREATE OR REPLACE FUNCTION dbo.TgParametrosPorDireito()
RETURNS trigger
LANGUAGE plpgsql
SET search_path = dbo, public, pg_temp
AS $$
DECLARE
    vVelho jsonb;
    vNovo jsonb;
    vColuna text;
BEGIN
    IF FnDonoDoEsquema() THEN
        RETURN NEW;
    END IF;
    vVelho := to_jsonb(OLD);
    vNovo := to_jsonb(NEW);
    SELECT K.k INTO vColuna
      FROM jsonb_object_keys(vNovo) K(k)
     WHERE vVelho -> K.k IS DISTINCT FROM vNovo -> K.k
       AND NOT EXISTS (SELECT 1 FROM unnest(FnDireitosParametro(K.k)) D(d) WHERE TemDireito(D.d))
     ORDER BY K.k
     LIMIT 1;
    IF vColuna IS NOT NULL THEN
        RAISE EXCEPTION 'O parâmetro % da filial só é alterado por quem tem acesso à tela que o mantém.', vColuna
            USING ERRCODE = 'insufficient_privilege';
    END IF;
    RETURN NEW;
END
$$;
DROP TRIGGER IF EXISTS TgDonoGuarda ON dbo.TbParametros;
CREATE TRIGGER TgDonoGuarda BEFORE UPDATE ON dbo.TbParametros FOR EACH ROW
    EXECUTE FUNCTION dbo.TgParametrosPorDireito();
-- The branch's one row is never deleted by a program user.
REVOKE DELETE, TRUNCATE ON dbo.TbParametros FROM "Usuarios";
