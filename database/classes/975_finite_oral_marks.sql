-- An oral exam's reading marks, averages and question marks are numbers like the enrolment's (a NaN passes every
-- pass mark): NaN and infinity are refused in every new or changed row.
ALTER TABLE dbo.TbAtaPrvOral
    ADD CONSTRAINT CkTbAtaPrvOral_NotLei CHECK (abs(Not_Lei) < 'Infinity') NOT VALID,
    ADD CONSTRAINT CkTbAtaPrvOral_NotMed CHECK (abs(Not_Med) < 'Infinity') NOT VALID;
ALTER TABLE dbo.TbNotPegPO ADD CONSTRAINT CkTbNotPegPO_NotPeg CHECK (abs(Not_Peg) < 'Infinity') NOT VALID;
