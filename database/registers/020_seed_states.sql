-- The states of Brazil, delivered with the database; the rates are set by each branch.
INSERT INTO dbo.TbUF (Cod_UF, Dsc_UF, Alq_ICMSCtb, Alq_ICMSNCtb) VALUES
    ('AC', 'ACRE', 0, 0), ('AL', 'ALAGOAS', 0, 0), ('AP', 'AMAPÁ', 0, 0), ('AM', 'AMAZONAS', 0, 0),
    ('BA', 'BAHIA', 0, 0), ('CE', 'CEARÁ', 0, 0), ('DF', 'DISTRITO FEDERAL', 0, 0), ('ES', 'ESPÍRITO SANTO', 0, 0),
    ('GO', 'GOIÁS', 0, 0), ('MA', 'MARANHÃO', 0, 0), ('MT', 'MATO GROSSO', 0, 0), ('MS', 'MATO GROSSO DO SUL', 0, 0),
    ('MG', 'MINAS GERAIS', 0, 0), ('PA', 'PARÁ', 0, 0), ('PB', 'PARAÍBA', 0, 0), ('PR', 'PARANÁ', 0, 0),
    ('PE', 'PERNAMBUCO', 0, 0), ('PI', 'PIAUÍ', 0, 0), ('RJ', 'RIO DE JANEIRO', 0, 0), ('RN', 'RIO GRANDE DO NORTE', 0, 0),
    ('RS', 'RIO GRANDE DO SUL', 0, 0), ('RO', 'RONDÔNIA', 0, 0), ('RR', 'RORAIMA', 0, 0), ('SC', 'SANTA CATARINA', 0, 0),
    ('SP', 'SÃO PAULO', 0, 0), ('SE', 'SERGIPE', 0, 0), ('TO', 'TOCANTINS', 0, 0);
