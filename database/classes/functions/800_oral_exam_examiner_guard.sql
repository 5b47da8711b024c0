-- The examiner of a stored oral-exam minutes is changed on the user's connection, only with the minutes' right.
DROP TRIGGER IF EXISTS TgDonoGuardaDireito ON dbo.TbPrvOral;
CREATE TRIGGER TgDonoGuardaDireito BEFORE UPDATE ON dbo.TbPrvOral
    FOR EACH STATEMENT EXECUTE FUNCTION dbo.TgCadastroPorDireito('MitOpeEmiAtaPrvOra');
